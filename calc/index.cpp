#include "calc/index.h"

#include "calc/int16.h"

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

}  // namespace

std::optional<DigitList> Digits(std::u16string_view letters) {
    DigitList digits;
    digits.reserve(letters.size() + 1);
    for (const char16_t c : letters) {
        const auto value = CharValue(c);
        if (!value) return std::nullopt;
        digits.push_back(*value);
    }
    return digits;
}

Outcome FoldIndex(DigitList& digits, const Yield& yield, const FoldObserver& observe) {
    if (digits.empty()) return MergeError{};
    auto upper = int16::Narrow(digits.size() - 1);
    if (!upper) return MergeError{};

    while (*upper > 1) {
        const Answer answer = Ask(yield);
        if (answer == Answer::Stop) return Nothing{};
        if (answer == Answer::Failed) return MergeError{};
        *upper = ReducePairs(digits, yield);
        if (*upper == kPassStopped) return Nothing{};
        if (*upper == kPassFailed) return MergeError{};
        if (observe) observe(FoldStage::Pass, digits);
    }
    digits.resize(2);
    if (observe) observe(FoldStage::Pair, digits);

    const int d0 = digits[0] % 10;
    const int d1 = digits[1] % 10;
    // "3" then "-2" would read as 3-2, which is no number at all.
    if (d1 < 0) return MergeError{};
    // The two digits written side by side: "0" "9" reads 9, "-1" "5" reads -15.
    return Result{static_cast<std::int16_t>(d0 < 0 ? d0 * 10 - d1 : d0 * 10 + d1)};
}

Outcome ComputeIndex(std::u16string_view letters, const Yield& yield, const FoldObserver& observe) {
    // Too many letters for 16-bit indexes: refused before any value is worked out.
    if (letters.empty() || !int16::Narrow(letters.size() - 1)) return MergeError{};
    auto digits = Digits(letters);
    if (!digits) return MergeError{};
    return FoldIndex(*digits, yield, observe);
}

}  // namespace yuanfen
