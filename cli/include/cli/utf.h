// The one place where text meets the UTF-16 code units the calculation counts
// in: UTF-8 from the outside world, JSON strings, and UTF-8 again on the way
// out. A JSON \u escape may spell any code unit, a lone surrogate too, and
// arrives exactly as written; UTF-8 cannot carry a lone surrogate, so on the
// way out one becomes U+FFFD.
//
// JSON strings are decoded here rather than by simdjson only because
// simdjson 3.0 refuses a lone surrogate. Once the oldest simdjson the build
// accepts has on demand's get_wobbly_string(), which keeps one as WTF-8, the
// names are read with it and DecodeJsonString gives way to a conversion of
// WTF-8 to UTF-16.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace yuanfen::cli {

// text as UTF-16, or nothing when it is not well-formed UTF-8.
std::optional<std::u16string> FromUtf8(std::string_view text);

// text as UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// The offset of the first byte of text's first ill-formed UTF-8 sequence, or
// npos when text is well-formed.
std::size_t Utf8ErrorAt(std::string_view text);

// Where the decoding of a JSON string stopped: at its closing quote, or at
// the first byte no JSON string may hold there (the backslash of a bad
// escape, a control character, ill-formed UTF-8), or at the end given when
// the string is not closed before it; and where the code units written end.
struct JsonStringEnd {
    const char* stop;
    char16_t* units;
};

// Code units DecodeJsonString may write past those it decodes.
inline constexpr std::size_t kJsonStringOverrun = 8;

// Decodes the JSON string whose text starts at from, just past its opening
// quote, into out, which has room for a code unit a byte up to end and
// kJsonStringOverrun more. Runs of plain bytes are taken eight at a time, so
// the eight bytes from any point up to end must be readable, as a simdjson
// line's padding makes them.
JsonStringEnd DecodeJsonString(const char* from, const char* end, char16_t* out);

}  // namespace yuanfen::cli
