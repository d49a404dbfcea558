// The fate index: the letter string folded down to two digits, read side by
// side as one decimal number, and the verdict of its band.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/yield.h"

namespace yuanfen {

struct FateIndex {
    std::int16_t index;
    std::u16string_view verdict;

    friend bool operator==(const FateIndex&, const FateIndex&) = default;
};

// The verdict text for a fate index.
std::u16string_view Verdict(std::int16_t index);

// The fate index of letters, or nothing when it has none: an empty string, a
// failed pass, or a second digit below zero, which reads as no number.
// Yields once before every pass and once before every pair.
std::optional<FateIndex> ComputeIndex(std::u16string_view letters, const Yield& yield);

}  // namespace yuanfen
