// Character codes in code page 936 (GBK), the numbers the whole calculation is
// keyed by. The table is made at build time from ICU's "windows-936-2000"
// converter with fallbacks off (calc/tables/), so only characters the code
// page really holds get a code.
#pragma once

#include <array>
#include <cstdint>

#include "calc/tables.h"

namespace yuanfen {

// The code of "?", which every code unit without an encoding gets.
inline constexpr std::int16_t kUnmappedCode = 63;

namespace tables {
extern const std::array<char16_t, 160> kSingleByteChars;
}  // namespace tables

// The signed 16-bit code of one UTF-16 code unit: a single byte gives its value,
// a byte pair first * 256 + second - 65536; a unit the code page lacks, lone
// surrogates included, gives 63.
inline std::int16_t CharCode(char16_t c) { return tables::kUnits[c].code; }

// The character code page 936 decodes from a single-byte code (1 to 159), or
// "?" when that byte alone decodes to nothing.
inline char16_t SingleByteChar(std::int16_t code) {
    if (code < 1 || code >= static_cast<std::int16_t>(tables::kSingleByteChars.size())) return u'?';
    return tables::kSingleByteChars[static_cast<std::size_t>(code)];
}

}  // namespace yuanfen
