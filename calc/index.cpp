#include "calc/index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

namespace yuanfen {

namespace {

enum class Answer { GoOn, Stop, Failed };

// The yield before a pass; one that throws fails the fold, as inside a pass.
Answer Ask(const Yield& yield) noexcept {
    try {
        return GoOn(yield) ? Answer::GoOn : Answer::Stop;
    } catch (...) {
        return Answer::Failed;
    }
}

Outcome Refuse(Refusal reason, Observer* observer) {
    if (observer) observer->Refused(reason);
    return MergeError{};
}

// Every fate index as a finished outcome. GCC builds a Result in a variant
// with two stores, of the index and of the alternative, and the outcome is
// then read back whole, which waits until both stores are done; a copy of a
// finished one is a single store.
template <std::size_t... I>
constexpr std::array<Outcome, sizeof...(I)> MakeResults(std::index_sequence<I...>) {
    return {Result{static_cast<std::int16_t>(Result::kLowest + static_cast<int>(I))}...};
}
constexpr auto kResults =
    MakeResults(std::make_index_sequence<Result::kHighest - Result::kLowest + 1>{});

// The outcome of index, from Result::kLowest to Result::kHighest.
Outcome ResultOf(int index) {
    static_assert(std::is_trivially_copyable_v<Outcome>);
    Outcome outcome;
    std::memcpy(&outcome, &kResults[static_cast<std::size_t>(index - Result::kLowest)],
                sizeof outcome);
    return outcome;
}

// The index read from the two entries the fold leaves.
Outcome IndexOf(std::int16_t first, std::int16_t second, Observer* observer) {
    const int d0 = first % 10;
    const int d1 = second % 10;
    // "3" then "-2" would read as 3-2, which is no number at all.
    if (d1 < 0) return Refuse(Refusal::NoNumber, observer);
    // The two digits written side by side: "0" "9" reads 9, "-1" "5" reads -15.
    return ResultOf(d0 < 0 ? d0 * 10 - d1 : d0 * 10 + d1);
}

// Lists up to this long are summed rather than folded pass by pass when
// nothing watches or yields; far below where a pass can overflow.
constexpr std::size_t kLongestSummed = 4096;

// Each pass sums neighbouring blocks, so the fold leaves the sum of the first
// block of the largest power of two below the length and the sum of the rest.
// While no value is negative, taking the remainder of every partial sum is
// taking that of the whole, so two sums give the pair the fold leaves.
// Nothing when a value is negative, where the remainder keeps the sign of
// each partial sum, or when a pass would find no room for its pad.
struct Pair {
    std::int16_t first;
    std::int16_t second;
};

std::optional<Pair> Summed(DigitList& digits) {
    const std::size_t n = digits.size();
    if (n > 2 && !digits.PadToEven()) return std::nullopt;
    const std::span<const std::int16_t> values = digits.values();
    const std::size_t block = n <= 2 ? 1 : std::bit_ceil(n) / 2;
    const std::size_t split = std::min(block, n);
    int first = 0, rest = 0, signs = 0;
    for (std::size_t i = 0; i < split; ++i) first += values[i], signs |= values[i];
    for (std::size_t i = split; i < n; ++i) rest += values[i], signs |= values[i];
    if (signs < 0) return std::nullopt;
    return Pair{static_cast<std::int16_t>(first % 10), static_cast<std::int16_t>(rest % 10)};
}

}  // namespace

Outcome FoldIndex(DigitList& digits, const Yield& yield, Observer* observer) {
    if (digits.size() == 0) return Refuse(Refusal::NoLetters, observer);
    if (!std::in_range<std::int16_t>(digits.size() - 1)) return Refuse(Refusal::TooLong, observer);
    if (!yield && !observer && digits.size() <= kLongestSummed) {
        if (const auto pair = Summed(digits)) return IndexOf(pair->first, pair->second, observer);
    }
    std::int16_t upper = static_cast<std::int16_t>(digits.size() - 1);
    while (upper > 1) {
        const Answer answer = Ask(yield);
        if (answer == Answer::Stop) return Nothing{};
        if (answer == Answer::Failed) return Refuse(Refusal::PassFailed, observer);
        const auto folded = ReducePairs(digits, yield);
        if (!folded) return Nothing{};
        if (*folded == kPassFailed) return Refuse(Refusal::PassFailed, observer);
        upper = *folded;
        if (observer) observer->Pass(digits.values());
    }
    // One entry gains a second entry 0; the fold always leaves two.
    digits.resize(2);
    const std::int16_t first = digits.values()[0];
    const std::int16_t second = digits.values()[1];
    if (observer) observer->Pair(first, second);
    return IndexOf(first, second, observer);
}

}  // namespace yuanfen
