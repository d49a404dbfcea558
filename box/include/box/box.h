// The message boxes the program shows, derived from an outcome at the edge:
// every face calls these, so none spells a text or picks an icon itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/outcome.h"

namespace yuanfen {

enum class BoxIcon { Information, Warning, Critical };

// One modal box with a single OK button.
struct Box {
    std::u16string text;
    std::u16string_view title;
    BoxIcon icon;

    friend bool operator==(const Box&, const Box&) = default;
};

// The verdict text of the band a fate index falls in.
std::u16string_view Verdict(std::int16_t index);

// The box an outcome shows; none for Nothing.
std::optional<Box> BoxFor(const Outcome& outcome);

// The critical box shown at start-up when the syllable table failed to build.
Box InitErrorBox();

// The lower-case English name of an icon: "information", "warning", "critical".
std::string_view IconName(BoxIcon icon);

// What a screen reader says for an icon: 信息, 警告 or 错误.
std::u16string_view SpokenIconName(BoxIcon icon);

}  // namespace yuanfen
