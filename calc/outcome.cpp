/*
 * Pairs the way a calculation ended with a message box built on the spot: the outcome makers call
 * the box makers, which copy the fixed texts into strings of their own.
 */
#include "calc/outcome.h"

#include <string>

#include "calc/texts.h"

namespace yuanfen {

std::string_view IconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Information:
            return "information";
        case BoxIcon::Warning:
            return "warning";
        case BoxIcon::Critical:
            return "critical";
    }
    // Reached only by a value outside the three named icons, which then reads as information.
    return "information";
}

MessageBox MergeErrorBox() {
    return {std::u16string(texts::kMergeError), std::u16string(texts::kErrorTitle),
            BoxIcon::Warning};
}

MessageBox InitErrorBox() {
    return {std::u16string(texts::kInitError), std::u16string(texts::kErrorTitle),
            BoxIcon::Critical};
}

// Index -15 gives the prefix, "-15", the suffix and the verdict, with no separator added between
// them.
MessageBox ResultBox(std::int16_t index, std::u16string_view verdict) {
    std::u16string text(texts::kResultPrefix);
    // std::to_string gives exactly the plain decimal form wanted: no blank, no plus.
    for (char c : std::to_string(index)) text.push_back(static_cast<char16_t>(c));
    text += texts::kResultSuffix;
    text += verdict;
    return {std::move(text), std::u16string(texts::kResultTitle), BoxIcon::Information};
}

Outcome NothingOutcome() { return {}; }

// The 0 is only a filler; a result can also have index 0, so the kind must be read first.
Outcome MergeErrorOutcome() { return {OutcomeKind::MergeError, 0, {}, MergeErrorBox()}; }

Outcome ResultOutcome(std::int16_t index, std::u16string_view verdict) {
    return {OutcomeKind::Result, index, verdict, ResultBox(index, verdict)};
}

}  // namespace yuanfen
