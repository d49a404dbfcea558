// The batch mode: one JSON object {"boy":…,"girl":…} a line in, one outcome
// object a line out, in the same order. A bad line gets an error object in its
// place and the batch goes on.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "calc/outcome.h"
#include "calc/pinyin.h"

namespace yuanfen::cli {

// Rendered outcome lines, kept for one run: an outcome depends only on its kind
// and index, and rendering JSON costs more than the calculation itself.
class OutcomeLines {
  public:
    const std::string& Line(const Outcome& outcome);

  private:
    std::array<std::string, 199> results_;  // indexes -99 to 99
    std::string mergeError_;
    std::string nothing_;
    std::string other_;
};

struct LineResult {
    std::string output;  // one JSON line, newline included
    bool ok;             // false when the line itself was bad
};

// The output for input line number (counted from 1), rendered through lines.
LineResult HandleLine(std::string_view line, std::size_t number, const PinYinTable& table,
                      OutcomeLines& lines);

// The output for an input line that was too long to read.
LineResult TooLongLine(std::size_t number);

// Streams in to out; true when every line was good.
bool RunJsonl(std::FILE* in, std::FILE* out, const PinYinTable& table);

}  // namespace yuanfen::cli
