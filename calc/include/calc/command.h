// The Calculate command: two names as typed in, one outcome out. It keeps no
// state of its own, so a second command started from inside a yield runs to
// its end without disturbing the first; and ordinary names are worked on in
// room on the stack, so a calculation goes to the heap only for long names.
#pragma once

#include <string_view>

#include "calc/observer.h"
#include "calc/outcome.h"
#include "calc/pinyin.h"
#include "calc/yield.h"

namespace yuanfen {

// The outcome of the command for a boy's and a girl's name: strips them,
// screens them, uppercases them, makes their letter string (their pinyin for
// Chinese names) and folds it. Nothing when the yield said stop.
Outcome Calculate(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
                  const Yield& yield = {});

// The same calculation, with observer told every step.
Outcome Calculate(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
                  const Yield& yield, Observer& observer);

}  // namespace yuanfen
