// The JSON lines the batch answers good lines with, each rendered the first
// time it is needed: an outcome is one of a few hundred values, and rendering
// JSON costs more than the calculation itself.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calc/outcome.h"

namespace yuanfen::cli {

class RenderedLines {
  public:
    // The outcome's JSON line, newline included; valid as long as this.
    std::string_view Line(const Outcome& outcome);

  private:
    // A line for each index, then one for each of the two other outcomes.
    static constexpr std::size_t kNothing = Result::kHighest - Result::kLowest + 1;
    static constexpr std::size_t kMergeError = kNothing + 1;
    std::array<std::string, kMergeError + 1> lines_;
};

}  // namespace yuanfen::cli
