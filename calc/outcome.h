// What one calculation ends in, as a value the faces render: the window turns
// it into a message box, the command line into text or JSON. The core itself
// never shows anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yuanfen {

enum class BoxIcon { Information, Warning, Critical };

// One modal box with a single OK button.
struct MessageBox {
    std::u16string text;
    std::u16string title;
    BoxIcon icon;

    friend bool operator==(const MessageBox&, const MessageBox&) = default;
};

enum class OutcomeKind { Nothing, MergeError, Result };

struct Outcome {
    OutcomeKind kind = OutcomeKind::Nothing;
    std::int16_t index = 0;         // meaningful for Result only
    std::u16string_view verdict;    // meaningful for Result only
    std::optional<MessageBox> box;  // absent for Nothing

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The lower-case English name of an icon, as the command line prints it.
std::string_view IconName(BoxIcon icon);

// The warning box shown when the names cannot be combined.
MessageBox MergeErrorBox();

// The critical box shown at start-up when the syllable table failed to build.
MessageBox InitErrorBox();

// The information box that shows a fate index and its verdict.
MessageBox ResultBox(std::int16_t index, std::u16string_view verdict);

Outcome NothingOutcome();
Outcome MergeErrorOutcome();
Outcome ResultOutcome(std::int16_t index, std::u16string_view verdict);

}  // namespace yuanfen
