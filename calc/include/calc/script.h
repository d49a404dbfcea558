// Which script a name is written in: Latin letters or anything else. A name
// counts as Latin as soon as it holds one of A-Z after uppercasing, so digits,
// marks and Chinese characters all fall on the non-Latin side. The tests read
// the text and never change it: where the calculation needs the uppercased
// text itself, it uppercases it as a step of its own.
#pragma once

#include <string_view>

#include "calc/upper.h"

namespace yuanfen {

// True when c is one of "ABCDEFGHIJKLMNOPQRSTUVWXYZ".
constexpr bool IsLatinLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }

// True when no character of text, uppercased, is a Latin letter (also when empty).
inline bool IsNonLatin(std::u16string_view text) {
    for (const char16_t c : text) {
        if (IsLatinLetter(ToUpper(c))) return false;
    }
    return true;
}

// True when every character falls on the same side as the first one.
inline bool IsUniformScript(std::u16string_view text) {
    if (text.empty()) return true;
    const bool first = IsLatinLetter(ToUpper(text.front()));
    for (const char16_t c : text) {
        if (IsLatinLetter(ToUpper(c)) != first) return false;
    }
    return true;
}

}  // namespace yuanfen
