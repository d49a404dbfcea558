// Which script a name is written in: Latin letters or anything else. A name
// counts as Latin as soon as it holds one of A-Z after uppercasing, so digits,
// marks and Chinese characters all fall on the non-Latin side. The tests read
// the text and never change it; where the calculation needs the uppercased
// text itself, it uppercases it as a step of its own.
#pragma once

#include <string_view>

namespace yuanfen {

// True when c is one of "ABCDEFGHIJKLMNOPQRSTUVWXYZ".
constexpr bool IsLatinLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }

// Both answers screening needs of one name, from one reading of it.
struct NameScript {
    bool nonLatin;  // no character, uppercased, is a Latin letter
    bool uniform;   // every character falls on the same side as the first one
};
NameScript ReadScript(std::u16string_view text);

// True when no character of text, uppercased, is a Latin letter (also when empty).
inline bool IsNonLatin(std::u16string_view text) { return ReadScript(text).nonLatin; }

// True when every character falls on the same side as the first one.
inline bool IsUniformScript(std::u16string_view text) { return ReadScript(text).uniform; }

}  // namespace yuanfen
