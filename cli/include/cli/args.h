// The command line's words: what to do, and with which names.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace yuanfen::cli {

enum class Mode { Help, Version, Plain, Json, Jsonl, Explain, ExplainJson };

struct Request {
    Mode mode = Mode::Plain;
    std::u16string boy;
    std::u16string girl;
};

struct UsageError {
    std::string message;  // one line, no program name, no newline
};

// The request the arguments (program name excluded) make, or what is wrong with them.
std::variant<Request, UsageError> ParseArgs(std::span<const std::string_view> args);

// The text --help prints.
std::string_view HelpText();

}  // namespace yuanfen::cli
