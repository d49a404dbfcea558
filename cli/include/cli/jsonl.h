// The batch mode: one JSON object {"boy":…,"girl":…} a line in, one outcome
// object a line out, in the same order. A bad line gets an error object in its
// place and the batch goes on; a failed read or write ends it.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/pinyin.h"
#include "cli/pair_parser.h"
#include "cli/rendered_lines.h"

namespace yuanfen::cli {

struct LineResult {
    std::string_view output;  // one JSON line, newline included
    bool ok;                  // false when the line itself was bad
};

// Answers lines one by one. What it needs from line to line is kept, so that
// once warm a good line costs no allocation.
class LineHandler {
  public:
    explicit LineHandler(const PinYinTable& table);

    // The output for input line number (counted from 1); valid until the next call.
    LineResult Handle(const simdjson::padded_string_view& line, std::size_t number);

    // The output for an input line that was too long to read.
    LineResult TooLong(std::size_t number);

  private:
    LineResult Bad(std::size_t number, std::string_view why);

    const PinYinTable& table_;
    PairParser parser_;
    RenderedLines rendered_;
    std::string error_;
};

struct JsonlEnd {
    bool allGood;                       // every line was good
    std::vector<std::string> failures;  // why the run stopped early, if it did
};

// Streams the lines of in to out.
JsonlEnd RunJsonl(int in, int out, const PinYinTable& table);

}  // namespace yuanfen::cli
