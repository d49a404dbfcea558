// The fate index: the letter string's character values folded down to two
// digits, read side by side as one decimal number.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "calc/fold.h"
#include "calc/observer.h"
#include "calc/outcome.h"
#include "calc/yield.h"

namespace yuanfen {

// The merge error, once watch is told the reason for it.
template <class Watch>
Outcome MergeErrorFor(Refusal reason, Watch& watch) {
    watch.Refused(reason);
    return MergeError{};
}

// The index read from the two entries the fold leaves: their last digits
// side by side ("0" "9" reads 9, "-1" "5" reads -15); the merge error when
// the second is negative, since "3" "-2" would read 3-2, no number at all.
template <class Watch>
Outcome IndexOf(std::int16_t first, std::int16_t second, Watch& watch) {
    const int d0 = first % 10;
    const int d1 = second % 10;
    if (d1 < 0) return MergeErrorFor(Refusal::NoNumber, watch);
    return Result{static_cast<std::int16_t>(d0 < 0 ? d0 * 10 - d1 : d0 * 10 + d1)};
}

// The two entries the fold leaves for values, worked out as two sums, when
// no value is negative or above 16383; nothing otherwise.
//
// Why it is the fold: each pass sums neighbouring entries, so after k passes
// each entry is the sum of a block of 2^k values, and the fold stops at two
// entries: the sum of the first 2^k values, 2^k being the largest power of two
// below the length, and the sum of the rest (one value alone gains a second
// entry 0). For values of one sign the remainder of a sum is the remainder of
// the sum of remainders, so the remainder taken at every pass is the one taken
// once at the end. Below 16384 no pass's sum leaves 16 bits. A negative value
// breaks this: the remainder keeps its dividend's sign, and a block's partial
// sums may change sign where its whole sum does not.
inline std::optional<std::pair<std::int16_t, std::int16_t>> SummedPair(
    std::span<const std::int16_t> values) {
    const std::size_t n = values.size();
    const std::size_t split = n == 1 ? 1 : std::bit_floor(n - 1);
    int first = 0, second = 0, bits = 0;
    for (std::size_t i = 0; i < split; ++i) first += values[i], bits |= values[i];
    for (std::size_t i = split; i < n; ++i) second += values[i], bits |= values[i];
    if (bits & ~0x3FFF) return std::nullopt;
    return std::pair{static_cast<std::int16_t>(first % 10), static_cast<std::int16_t>(second % 10)};
}

// The outcome of folding digits, in place: their fate index; the merge error
// when they have none (no entries, more than kMostFolded, a failed pass, or a
// second digit below zero); nothing when the yield said stop. Yields once
// before every pass and once before every pair; watch sees each pass, the
// final pair and a refusal.
template <class Watch>
Outcome FoldIndex(DigitList& digits, const Yield& yield, Watch& watch) {
    if (digits.size() == 0) return MergeErrorFor(Refusal::NoLetters, watch);
    if (digits.size() > kMostFolded) return MergeErrorFor(Refusal::TooLong, watch);
    // With nothing to yield to between the passes and no one to show them,
    // the two sums give the same pair at a fraction of the cost.
    if constexpr (std::is_same_v<Watch, Unobserved>) {
        if (!yield) {
            if (const auto pair = SummedPair(digits.values())) {
                return IndexOf(pair->first, pair->second, watch);
            }
        }
    }
    while (digits.size() > 2) {
        const Answer answer = Ask(yield);
        if (answer == Answer::Stop) return Nothing{};
        // A yield that throws before a pass fails the fold, as inside one.
        if (answer == Answer::Threw) return MergeErrorFor(Refusal::PassFailed, watch);
        const auto folded = ReducePairs(digits, yield);
        if (!folded) return Nothing{};
        if (*folded == kPassFailed) return MergeErrorFor(Refusal::PassFailed, watch);
        watch.Pass(digits.values());
    }
    // One entry gains a second entry 0; the fold always leaves two.
    digits.resize(2);
    const std::int16_t first = digits.values()[0];
    const std::int16_t second = digits.values()[1];
    watch.Pair(first, second);
    return IndexOf(first, second, watch);
}

// The same with nothing watching.
inline Outcome FoldIndex(DigitList& digits, const Yield& yield) {
    Unobserved unobserved;
    return FoldIndex(digits, yield, unobserved);
}

}  // namespace yuanfen
