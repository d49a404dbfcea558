/*
 * Takes the two names through a shared buffer and hands back the resulting box, with everything
 * kept in static storage so that the addresses outlive the call. yuanfen_names must be called and
 * its room filled before yuanfen_calculate reads it.
 */
#include "c_api.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "box/box.h"
#include "calc/command.h"

namespace {

// The glue reads the box word by word.
static_assert(sizeof(void*) == 4 && sizeof(yuanfen_box) == 8 * 4);

// One page, one calculation at a time: the worker answers its messages in turn.
std::u16string names;
std::optional<yuanfen::Box> shown;
yuanfen_box box;

}  // namespace

extern "C" {

char16_t* yuanfen_names(std::uint32_t size) {
    names.assign(size, u'\0');
    return names.data();
}

const yuanfen_box* yuanfen_calculate(std::uint32_t boy_size) {
    const std::u16string_view both(names);
    // The clamp keeps both views inside the room: with 5 units and a boy_size of 9, boy takes all
    // 5 and girl is empty.
    const std::u16string_view boy = both.substr(0, std::min<std::size_t>(boy_size, both.size()));
    const std::u16string_view girl = both.substr(boy.size());
    shown = yuanfen::BoxFor(yuanfen::Calculate(boy, girl, yuanfen::BuiltInPinYinTable()));
    if (!shown) return nullptr;
    const std::u16string_view spoken = yuanfen::SpokenIconName(shown->icon);
    const std::string_view icon = yuanfen::IconName(shown->icon);
    // These addresses point into shown, so assigning shown again ends their validity.
    box = {shown->text.data(),  static_cast<std::uint32_t>(shown->text.size()),
           shown->title.data(), static_cast<std::uint32_t>(shown->title.size()),
           spoken.data(),       static_cast<std::uint32_t>(spoken.size()),
           icon.data(),         static_cast<std::uint32_t>(icon.size())};
    return &box;
}
}
