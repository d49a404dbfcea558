// Uppercasing, one code unit in and one out. Every character of a name is
// uppercased at least once per calculation, so ICU fills a table once and a
// lookup answers; its simple mapping keeps lengths fixed (ß stays ß).
#pragma once

#include <string>

namespace yuanfen {

// The code unit's simple uppercase mapping.
char16_t ToUpper(char16_t c);

// Uppercases text in place, code unit by code unit, and returns text.
std::u16string& Uppercase(std::u16string& text);

}  // namespace yuanfen
