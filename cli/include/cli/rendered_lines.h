// The JSON lines the batch answers good lines with, each rendered the first
// time it is needed: an outcome is one of a few hundred values, and rendering
// JSON costs more than the calculation itself.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/outcome.h"

namespace yuanfen::cli {

class RenderedLines {
  public:
    // The outcome's JSON line, newline included.
    std::string_view Line(const Outcome& outcome);

  private:
    // The fold leaves two digits, the first of them possibly negative, so an
    // index lies from -99 to 99.
    static constexpr int kLowest = -99;
    std::array<std::string, 199> results_;
    std::string mergeError_;
    std::string nothing_;
};

}  // namespace yuanfen::cli
