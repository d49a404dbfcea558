// The value a letter of the letter string adds to the fold: its uppercased
// character code minus 64, so A = 1 ... Z = 26 and "?" = -1.
#pragma once

#include <cstdint>

#include "calc/codepage.h"
#include "calc/upper.h"

namespace yuanfen {

// The value of letter. Codes lie from -32448 to 255, so it always fits in 16 bits.
inline std::int16_t CharValue(char16_t letter) {
    return static_cast<std::int16_t>(CharCode(ToUpper(letter)) - 'A' + 1);
}

}  // namespace yuanfen
