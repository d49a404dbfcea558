// Uppercasing, one code unit in and one out. Every character of a name is
// uppercased at least once per calculation, so ICU fills a table once and a
// lookup answers; its simple mapping keeps lengths fixed (ß stays ß).
#pragma once

#include <array>
#include <string>

namespace yuanfen {

using UpperTable = std::array<char16_t, 0x10000>;

// Every code unit's simple uppercase mapping, as ICU gives it.
UpperTable MakeUpperTable();

// The table, filled on first use; a loop over many code units takes it once.
inline const UpperTable& UpperCase() {
    static const UpperTable table = MakeUpperTable();
    return table;
}

// The code unit's simple uppercase mapping.
inline char16_t ToUpper(char16_t c) { return UpperCase()[c]; }

// Uppercases text in place, code unit by code unit, and returns text.
std::u16string& Uppercase(std::u16string& text);

}  // namespace yuanfen
