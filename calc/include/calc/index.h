// The fate index: the letter string's character values folded down to two
// digits, read side by side as one decimal number.
#pragma once

#include <cstdint>

#include "calc/codepage.h"
#include "calc/fold.h"
#include "calc/observer.h"
#include "calc/outcome.h"
#include "calc/upper.h"
#include "calc/yield.h"

namespace yuanfen {

// The value of one letter of the letter string: its uppercased character code
// minus 64, so A = 1 ... Z = 26 and "?" = -1. Codes lie from -32448 to 255,
// so the value always fits in 16 bits.
inline std::int16_t CharValue(char16_t letter) {
    return static_cast<std::int16_t>(CharCode(ToUpper(letter)) - 'A' + 1);
}

// The outcome of folding digits, in place: their fate index; the merge error
// when they have none (no entries, a failed pass, or a second digit below
// zero, which reads as no number); nothing when the yield said stop. Yields
// once before every pass and once before every pair; observer, if any, sees
// each pass and the final pair.
Outcome FoldIndex(DigitList& digits, const Yield& yield, Observer* observer = nullptr);

}  // namespace yuanfen
