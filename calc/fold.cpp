#include "calc/fold.h"

#include <utility>

namespace yuanfen {

namespace {

std::optional<std::int16_t> Pass(DigitList& list, const Yield& yield) {
    if (list.size() == 0 || !std::in_range<std::int16_t>(list.size() - 1)) return kPassFailed;
    int upper = static_cast<int>(list.size()) - 1;
    if (upper % 2 == 0) {
        if (!list.push_back(0)) return kPassFailed;
        ++upper;
    }
    if (upper > 0) {
        // The upper bound is odd now, so the pairs are k = 0 ... (upper - 1) / 2,
        // and 2k + 1 never passes it; only the index 2(k + 1) after the last
        // pair can leave 16 bits, which fails the pass once that pair is done.
        const int pairs = (upper + 1) / 2;
        const bool ask = static_cast<bool>(yield);
        std::int16_t* const digits = list.values().data();
        for (int k = 0; k < pairs; ++k) {
            if (ask && !yield()) return std::nullopt;
            const int sum = digits[2 * k] + digits[2 * k + 1];
            if (!std::in_range<std::int16_t>(sum)) return kPassFailed;
            digits[k] = static_cast<std::int16_t>(sum % 10);
        }
        if (!std::in_range<std::int16_t>(2 * pairs)) return kPassFailed;
    }
    const int shrunk = upper / 2;
    list.resize(static_cast<std::size_t>(shrunk) + 1);
    return static_cast<std::int16_t>(shrunk);
}

}  // namespace

std::optional<std::int16_t> ReducePairs(DigitList& list, const Yield& yield) {
    try {
        return Pass(list, yield);
    } catch (...) {
        // A throwing yield ends the pass like an overflow does.
        return kPassFailed;
    }
}

}  // namespace yuanfen
