// The fate index: the letter string folded down to two digits, read side by
// side as one decimal number.
#pragma once

#include <string_view>

#include "calc/outcome.h"
#include "calc/yield.h"

namespace yuanfen {

// The outcome of folding letters: their fate index; the merge error when they
// have none (an empty string, a failed pass, or a second digit below zero,
// which reads as no number); nothing when the yield said stop. Yields once
// before every pass and once before every pair.
Outcome ComputeIndex(std::u16string_view letters, const Yield& yield);

}  // namespace yuanfen
