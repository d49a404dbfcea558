// One folding pass over the digit list: neighbours are summed in pairs, modulo
// 10. Every index and sum is 16-bit and checked, so a list too long for 16-bit
// indexes fails its pass instead of folding wrongly.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/yield.h"

namespace yuanfen {

using DigitList = std::vector<std::int16_t>;

// Folds list in place (padding an odd length with 0) and returns its new upper
// bound, or -1 when the pass failed; yields once before each pair.
std::int16_t ReducePairs(DigitList& list, const Yield& yield);

}  // namespace yuanfen
