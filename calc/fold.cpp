#include "calc/fold.h"

#include "calc/int16.h"

namespace yuanfen {

namespace {

std::int16_t Pass(DigitList& list, const Yield& yield) {
    if (list.empty()) return kPassFailed;
    auto upper = int16::Narrow(list.size() - 1);
    if (!upper) return kPassFailed;
    if (*upper % 2 == 0) {
        list.push_back(0);
        upper = int16::Add(*upper, 1);
        if (!upper) return kPassFailed;
    }
    if (*upper > 0) {
        for (std::int16_t k = 0;;) {
            if (!GoOn(yield)) return kPassStopped;
            const auto left = int16::Mul(2, k);
            const auto right = left ? int16::Add(*left, 1) : std::nullopt;
            if (!right) return kPassFailed;
            const auto sum = int16::Add(list[*left], list[*right]);
            if (!sum) return kPassFailed;
            list[k] = static_cast<std::int16_t>(*sum % 10);
            const auto next = int16::Add(k, 1);
            const auto bound = next ? int16::Mul(2, *next) : std::nullopt;
            if (!bound) return kPassFailed;
            if (*bound >= *upper) break;
            k = *next;
        }
    }
    const std::int16_t shrunk = *upper / 2;
    list.resize(static_cast<std::size_t>(shrunk) + 1);
    return shrunk;
}

}  // namespace

std::int16_t ReducePairs(DigitList& list, const Yield& yield) {
    try {
        return Pass(list, yield);
    } catch (...) {
        // A failed resize or a throwing yield ends the pass like an overflow does.
        return kPassFailed;
    }
}

}  // namespace yuanfen
