#include "cli/utf.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace yuanfen::cli {

bool IsUtf8(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t at = 0;
    while (at < length) {
        // Most of a line is ASCII: pass it eight bytes at a time.
        if (length - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + at, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                at += 8;
                continue;
            }
        }
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::optional<std::u16string> FromUtf8(std::string_view text) {
    if (!IsUtf8(text)) return std::nullopt;
    std::u16string out;
    FromUtf8Into(text, out);
    return out;
}

void FromUtf8Into(std::string_view text, std::u16string& out) {
    // UTF-16 never needs more code units than UTF-8 has bytes.
    out.resize(text.size());
    char16_t* units = out.data();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        if (bytes[at] < 0x80) {
            *units++ = bytes[at++];
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) {
            out.clear();
            return;
        }
        if (U_IS_BMP(c)) {
            *units++ = static_cast<char16_t>(c);
        } else {
            *units++ = U16_LEAD(c);
            *units++ = U16_TRAIL(c);
        }
    }
    out.resize(static_cast<std::size_t>(units - out.data()));
}

std::string ToUtf8(std::u16string_view text) {
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace yuanfen::cli
