// One folding pass over the digit list: neighbours are summed in pairs, modulo
// 10. Every index and sum is 16-bit and checked, so a list too long for 16-bit
// indexes fails its pass instead of folding wrongly.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <vector>

#include "calc/yield.h"

namespace yuanfen {

// A polymorphic allocator lets a calculation keep an ordinary list on its stack.
using DigitList = std::pmr::vector<std::int16_t>;

// What ReducePairs returns when the pass failed.
inline constexpr std::int16_t kPassFailed = -1;
// What ReducePairs returns when the yield said stop.
inline constexpr std::int16_t kPassStopped = -2;

// Folds list in place (padding an odd length with 0) and returns its new upper
// bound, kPassFailed, or kPassStopped; yields once before each pair.
std::int16_t ReducePairs(DigitList& list, const Yield& yield);

}  // namespace yuanfen
