// The JSON lines the batch answers good lines with, each rendered the first
// time it is needed: an outcome is one of a few hundred values, and rendering
// JSON costs more than the calculation itself. Each line sits in a slot of its
// own at a fixed place, so that finding it is an address worked out from the
// outcome, with no pointer to follow on the way: in a long batch of distinct
// names the lines are seldom in the nearest cache, and each load on that way
// would wait for the one before.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/outcome.h"

namespace yuanfen::cli {

class RenderedLines {
  public:
    // Room for each line, far more than any of them needs.
    static constexpr std::size_t kSlotBytes = 512;

    // Slots of slotBytes each; a line that does not fit is rendered each time it is asked for.
    explicit RenderedLines(std::size_t slotBytes = kSlotBytes);

    // The outcome's JSON line, newline included; valid until the next call.
    std::string_view Line(const Outcome& outcome);

  private:
    // A slot for each index, then one for each of the two other outcomes.
    static constexpr std::size_t kNothing = Result::kHighest - Result::kLowest + 1;
    static constexpr std::size_t kMergeError = kNothing + 1;
    static constexpr std::size_t kSlots = kMergeError + 1;
    std::size_t slotBytes_;
    std::vector<char> slots_;
    // Each slot's line size; 0 until it is rendered.
    std::array<std::uint16_t, kSlots> sizes_{};
    // The last line rendered, which is what a line too long for its slot is read from.
    std::string longer_;
};

}  // namespace yuanfen::cli
