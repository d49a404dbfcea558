// Character codes in code page 936 (GBK), the numbers the whole calculation is
// keyed by. ICU's "windows-936-2000" converter decides them, with fallback
// mappings off so that only characters the code page really holds get a code.
#pragma once

#include <cstdint>

namespace yuanfen {

// The code of "?", which every code unit without an encoding gets.
inline constexpr std::int16_t kUnmappedCode = 63;

// The signed 16-bit code of one UTF-16 code unit: a single byte gives its value,
// a byte pair first * 256 + second - 65536; lone surrogates give 63.
std::int16_t CharCode(char16_t c);

// The character code page 936 decodes from a single-byte code (1 to 159), or
// "?" when that byte alone decodes to nothing.
char16_t SingleByteChar(std::int16_t code);

}  // namespace yuanfen
