#include "calc/index.h"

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

}  // namespace

Outcome FoldIndex(DigitList& digits, const Yield& yield, Observer* observer) {
    if (digits.size() == 0) return Refuse(Refusal::NoLetters, observer);
    if (!std::in_range<std::int16_t>(digits.size() - 1)) return Refuse(Refusal::TooLong, observer);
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

    const int d0 = first % 10;
    const int d1 = second % 10;
    // "3" then "-2" would read as 3-2, which is no number at all.
    if (d1 < 0) return Refuse(Refusal::NoNumber, observer);
    // The two digits written side by side: "0" "9" reads 9, "-1" "5" reads -15.
    return Result{static_cast<std::int16_t>(d0 < 0 ? d0 * 10 - d1 : d0 * 10 + d1)};
}

}  // namespace yuanfen
