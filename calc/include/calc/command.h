// The Calculate command: two names as typed in, one outcome out. It keeps no
// state of its own, so a second command started from inside a yield runs to its
// end without disturbing the first.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "calc/outcome.h"
#include "calc/pinyin.h"
#include "calc/yield.h"

namespace yuanfen {

// The letter string the two names fold into, or the outcome that ends the
// command before any folding (nothing shown, or the merge error).
std::variant<std::u16string, Outcome> LetterString(std::u16string_view boy,
                                                   std::u16string_view girl,
                                                   const PinYinTable& table);

// The outcome of the command for a boy's and a girl's name.
Outcome Calculate(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
                  const Yield& yield = {});

}  // namespace yuanfen
