// Reads --jsonl lines from standard input as the batch does and prints, a
// line for each, what the batch made of it, for a test to hold against
// another JSON parser:
//   names BOY GIRL   the names' UTF-16 code units, four hex digits each ("-" for none)
//   shape REASON     JSON, but not an object with two string names
//   bad REASON       no JSON at all
#include <unistd.h>

#include <cstdio>
#include <string>
#include <variant>

#include "cli/line_reader.h"
#include "cli/pair_parser.h"

namespace {

std::string Hex(std::u16string_view units) {
    if (units.empty()) return "-";
    std::string hex;
    char digits[5];
    for (const char16_t unit : units) {
        std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(unit));
        hex += digits;
    }
    return hex;
}

}  // namespace

int main() {
    using namespace yuanfen::cli;
    LineReader reader(STDIN_FILENO);
    PairParser parser;
    std::string_view line;
    for (std::size_t number = 1;; ++number) {
        const auto status = reader.Next(line);
        if (status == LineReader::Status::End) return 0;
        if (status != LineReader::Status::Line) return 1;
        const auto read = parser.Read(
            simdjson::padded_string_view(line.data(), line.size(), line.size() + kLinePadding),
            number);
        if (const auto* names = std::get_if<Names>(&read)) {
            std::printf("names %s %s\n", Hex(names->boy).c_str(), Hex(names->girl).c_str());
            continue;
        }
        const std::string reason(std::get<std::string_view>(read));
        const bool json = reason != "empty line" && reason.rfind("not valid ", 0) != 0;
        std::printf("%s %s\n", json ? "shape" : "bad", reason.c_str());
    }
}
