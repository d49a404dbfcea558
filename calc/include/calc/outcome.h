// What one calculation ends in: nothing shown, the merge error, or a fate
// index. A plain value with no text in it, so that a calculation builds nothing
// a caller may throw away; the box a face shows is derived at the edge, once
// (box/box.h).
#pragma once

#include <cstdint>
#include <variant>

namespace yuanfen {

// Nothing is shown.
struct Nothing {
    friend bool operator==(const Nothing&, const Nothing&) = default;
};

// The merge-error warning.
struct MergeError {
    friend bool operator==(const MergeError&, const MergeError&) = default;
};

// The fate index.
struct Result {
    // The fold leaves two digits, the first of them possibly negative, so an
    // index lies from -99 to 99.
    static constexpr int kLowest = -99;
    static constexpr int kHighest = 99;

    std::int16_t index;

    friend bool operator==(const Result&, const Result&) = default;
};

using Outcome = std::variant<Nothing, MergeError, Result>;

}  // namespace yuanfen
