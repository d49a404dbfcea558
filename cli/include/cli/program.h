// yuanfen-cli but for its entry: the arguments in, the exit status out. Each
// platform has an entry of its own (main.cpp, windows_main.cpp), which hands
// over the arguments as UTF-8 and has the standard streams ready as bytes.
#pragma once

#include <span>
#include <string_view>

namespace yuanfen::cli {

// The exit status of the run the arguments (program name excluded) ask for.
int RunProgram(std::span<const std::string_view> args);

}  // namespace yuanfen::cli
