// Character codes in code page 936 (GBK), the numbers the whole calculation is
// keyed by. ICU's "windows-936-2000" converter decides them, with fallback
// mappings off so that only characters the code page really holds get a code;
// it fills a table once, and each code is then one load.
#pragma once

#include <array>
#include <cstdint>

namespace yuanfen {

// The code of "?", which every code unit without an encoding gets.
inline constexpr std::int16_t kUnmappedCode = 63;

struct CodeTables {
    std::array<std::int16_t, 0x10000> codes;  // by UTF-16 code unit
    std::array<char16_t, 160> singles;        // by single-byte code
};

// Both tables, as the converter gives them.
CodeTables MakeCodeTables();

inline const CodeTables& CodeTablesOnce() {
    static const CodeTables tables = MakeCodeTables();
    return tables;
}

// The signed 16-bit code of one UTF-16 code unit: a single byte gives its value,
// a byte pair first * 256 + second - 65536; lone surrogates give 63.
inline std::int16_t CharCode(char16_t c) { return CodeTablesOnce().codes[c]; }

// The character code page 936 decodes from a single-byte code (1 to 159), or
// "?" when that byte alone decodes to nothing.
inline char16_t SingleByteChar(std::int16_t code) {
    if (code < 1 || code >= static_cast<std::int16_t>(CodeTablesOnce().singles.size())) return u'?';
    return CodeTablesOnce().singles[static_cast<std::size_t>(code)];
}

}  // namespace yuanfen
