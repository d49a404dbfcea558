// The window program's own options, --help and --version, answered before
// anything of Qt starts, so they work without a display.
#pragma once

#include <optional>

namespace yuanfen {

// Prints the help or the version when argv asks for one and returns the exit
// status; nullopt when it asks for neither.
std::optional<int> AnswerOwnOptions(int argc, char** argv);

}  // namespace yuanfen
