// Which script a name is written in: Latin letters or anything else. A name
// counts as Latin as soon as it holds one of A-Z after uppercasing, so digits,
// marks and Chinese characters all fall on the non-Latin side.
#pragma once

#include <string>

namespace yuanfen {

// The code unit's simple uppercase mapping; one code unit in, one out.
char16_t ToUpper(char16_t c);

// Uppercases text in place, code unit by code unit, and returns text.
std::u16string& Uppercase(std::u16string& text);

// Uppercases text in place; true when it then holds none of A-Z (also when empty).
bool IsNonLatin(std::u16string& text);

// True when every character falls on the same side as the first one.
bool IsUniformScript(const std::u16string& text);

}  // namespace yuanfen
