/*
 * Turns a calculation's outcome into the box to show for it. BoxFor picks by the outcome's
 * alternative, and a numeric result goes on to ResultBox, which takes its closing sentence from
 * Verdict. No state is kept; a box owns its text, while its title is a view of a constant that
 * lives as long as the program.
 */
#include "box/box.h"

#include <charconv>

#include "box/texts.h"

namespace yuanfen {

namespace {

// Merges the call operators of several lambdas into one overload set, so std::visit refuses to
// compile if an alternative has no handler.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

Box ResultBox(std::int16_t index) {
    // to_chars writes the plain decimal form wanted: no blank, no plus sign.
    char digits[8];
    // The longest 16-bit value, -32768, takes six characters, so eight always suffice and the
    // error code needs no check.
    const auto end = std::to_chars(std::begin(digits), std::end(digits), index).ptr;
    const std::u16string_view verdict = Verdict(index);
    std::u16string text;
    text.reserve(texts::kResultPrefix.size() + 6 + texts::kResultSuffix.size() + verdict.size());
    text += texts::kResultPrefix;
    for (const char* c = digits; c != end; ++c) text.push_back(static_cast<char16_t>(*c));
    text += texts::kResultSuffix;
    text += verdict;
    return {std::move(text), texts::kResultTitle, BoxIcon::Information};
}

}  // namespace

std::u16string_view Verdict(std::int16_t index) {
    // The order of the bands matters: 14 misses 80, 60, 40 and 20, then stops at floor 1.
    for (const auto& band : texts::kVerdictBands) {
        if (index >= band.floor) return band.verdict;
    }
    // Not reached while the last floor is the lowest 16-bit value.
    return texts::kVerdictBands.back().verdict;
}

std::optional<Box> BoxFor(const Outcome& outcome) {
    return std::visit(
        Overloaded{
            [](Nothing) -> std::optional<Box> { return std::nullopt; },
            [](MergeError) -> std::optional<Box> {
                return Box{std::u16string(texts::kMergeError), texts::kErrorTitle,
                           BoxIcon::Warning};
            },
            [](Result result) -> std::optional<Box> { return ResultBox(result.index); },
        },
        outcome);
}

Box InitErrorBox() {
    return {std::u16string(texts::kInitError), texts::kErrorTitle, BoxIcon::Critical};
}

std::string_view IconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Information:
            return "information";
        case BoxIcon::Warning:
            return "warning";
        case BoxIcon::Critical:
            return "critical";
    }
    return "information";
}

std::u16string_view SpokenIconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Information:
            return texts::kInformationIcon;
        case BoxIcon::Warning:
            return texts::kWarningIcon;
        case BoxIcon::Critical:
            return texts::kCriticalIcon;
    }
    return texts::kInformationIcon;
}

}  // namespace yuanfen
