// The batch mode: one JSON object {"boy":…,"girl":…} a line in, one outcome
// object a line out, in the same order. A bad line gets an error object in its
// place and the batch goes on; a failed read or write ends it.
//
// Two JSON parsers, because the work splits: simdjson reads good lines fast
// and, once warm, without allocating; a line it refuses goes to nlohmann's
// parser, whose error positions the messages for bad lines are made of.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/pinyin.h"
#include "cli/rendered_lines.h"

namespace simdjson::dom {
class parser;
}  // namespace simdjson::dom

namespace yuanfen::cli {

struct LineResult {
    std::string_view output;  // one JSON line, newline included
    bool ok;                  // false when the line itself was bad
};

// Answers lines one by one. What it needs from line to line is kept, so that
// in the long run a good line costs no allocation.
class LineHandler {
  public:
    // Without the quick parser every line takes the path that explains a bad one.
    explicit LineHandler(const PinYinTable& table, bool quick = true);
    ~LineHandler();

    // The output for input line number (counted from 1); valid until the next call.
    LineResult Handle(std::string_view line, std::size_t number);

    // The output for an input line that was too long to read.
    LineResult TooLong(std::size_t number);

  private:
    LineResult Answer(std::u16string_view boy, std::u16string_view girl);
    bool Quick(std::string_view line);
    LineResult Checked(std::string_view line, std::size_t number);
    LineResult Bad(std::size_t number, std::string_view what);

    const PinYinTable& table_;
    bool quick_;
    RenderedLines rendered_;
    std::unique_ptr<simdjson::dom::parser> parser_;
    std::string shielded_;
    std::string padded_;  // the line as the quick parser reads it
    std::u16string boy_;
    std::u16string girl_;
    std::u16string unshielded_;
    std::string error_;
};

struct JsonlEnd {
    bool allGood;                       // every line was good
    std::vector<std::string> failures;  // why the run stopped early, if it did
};

// Streams the lines of in to out.
JsonlEnd RunJsonl(int in, int out, const PinYinTable& table);

}  // namespace yuanfen::cli
