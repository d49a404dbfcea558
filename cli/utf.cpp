#include "cli/utf.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "box/utf8.h"

namespace yuanfen::cli {

namespace {

using Byte = unsigned char;

void AppendUnits(char32_t code, std::u16string& out) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// True for the bytes a JSON string holds as they are: printable ASCII but the
// quote and the backslash. Worked out rather than looked up, so that each byte
// of a name is not a load that waits on the load of the byte.
constexpr bool IsPlain(Byte c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// How many of the eight bytes at at, up to left, are plain, found all at once
// (a high bit in each byte that is not): a name in Latin letters is one run.
std::size_t PlainRun(const Byte* at, std::size_t left) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    // The high bit of each byte below n (0 for the bytes equal to c, after
    // x ^ c); exact up to the first such byte, which is the only one looked at.
    const auto below = [](std::uint64_t x, std::uint64_t n) {
        return (x - n * kOnes) & ~x & kHighBits;
    };
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const std::uint64_t stops = (word & kHighBits) | below(word, 0x20) |
                                below(word ^ ('"' * kOnes), 1) | below(word ^ ('\\' * kOnes), 1);
    // On a big-endian machine a run may end early, before a byte wrongly
    // flagged, and the decoding goes on from there byte by byte.
    const int firstStop = std::endian::native == std::endian::little ? std::countr_zero(stops)
                                                                     : std::countl_zero(stops);
    return std::min(static_cast<std::size_t>(firstStop) / 8, left);
}

// The value of one hex digit, or -1.
int HexDigit(Byte c) {
    if (c >= '0' && c <= '9') return c - '0';
    c |= 0x20;  // lowercase
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The code unit that the four hex digits at hex spell, if they are four.
bool HexUnit(const Byte* hex, char16_t& unit) {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexDigit(hex[i]);
        if (digit < 0) return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    unit = static_cast<char16_t>(value);
    return true;
}

// The character a one-letter escape stands for, or 0 for none.
char16_t SimpleEscape(Byte letter) {
    switch (letter) {
        case '"':
            return u'"';
        case '\\':
            return u'\\';
        case '/':
            return u'/';
        case 'b':
            return u'\b';
        case 'f':
            return u'\f';
        case 'n':
            return u'\n';
        case 'r':
            return u'\r';
        case 't':
            return u'\t';
        default:
            return 0;
    }
}

}  // namespace

std::optional<std::u16string> FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* at = reinterpret_cast<const Byte*>(text.data());
    const Byte* end = at + text.size();
    while (at < end) {
        const utf8::CodePoint next = utf8::Next(at, end);
        if (next.length == 0) return std::nullopt;
        AppendUnits(next.code, out);
        at += next.length;
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (utf8::IsLeadSurrogate(unit) && i + 1 < text.size() &&
            utf8::IsTrailSurrogate(text[i + 1])) {
            utf8::Append(utf8::Join(unit, text[++i]), out);
        } else if (utf8::IsLeadSurrogate(unit) || utf8::IsTrailSurrogate(unit)) {
            utf8::Append(0xFFFD, out);
        } else {
            utf8::Append(unit, out);
        }
    }
    return out;
}

std::size_t Utf8ErrorAt(std::string_view text) {
    const auto* begin = reinterpret_cast<const Byte*>(text.data());
    const Byte* end = begin + text.size();
    const Byte* at = begin;
    while (at < end) {
        // Most text is ASCII: pass it eight bytes at a time.
        if (end - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, at, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                at += 8;
                continue;
            }
        }
        const int length = utf8::Next(at, end).length;
        if (length == 0) return static_cast<std::size_t>(at - begin);
        at += length;
    }
    return std::string_view::npos;
}

JsonStringEnd DecodeJsonString(const char* from, const char* end, char16_t* out) {
    const auto* at = reinterpret_cast<const Byte*>(from);
    const auto* stop = reinterpret_cast<const Byte*>(end);
    // Eight units are written whatever the run, so that its length is no branch.
    for (std::size_t run = 8; run == 8;) {
        run = PlainRun(at, static_cast<std::size_t>(stop - at));
        std::copy_n(at, 8, out);
        at += run;
        out += run;
    }
    while (at < stop) {
        const Byte c = *at;
        // The closing quote ends nearly every string: it is looked for first.
        if (c == '"') break;
        if (IsPlain(c)) {
            *out++ = c;
            ++at;
        } else if (c >= 0xE1 && c <= 0xEC && stop - at >= 3 && (at[1] & 0xC0) == 0x80 &&
                   (at[2] & 0xC0) == 0x80) {
            // Three bytes with no overlong or surrogate form to rule out: most
            // Chinese text is spelt so.
            *out++ = static_cast<char16_t>((c & 0x0F) << 12 | (at[1] & 0x3F) << 6 | (at[2] & 0x3F));
            at += 3;
        } else if (c == '\\') {
            char16_t unit = 0;
            if (stop - at >= 6 && at[1] == 'u' && HexUnit(at + 2, unit)) {
                at += 6;
            } else if (stop - at >= 2 && (unit = SimpleEscape(at[1])) != 0) {
                at += 2;
            } else {
                break;
            }
            *out++ = unit;
        } else if (c >= 0x80) {
            const utf8::CodePoint next = utf8::Next(at, stop);
            if (next.length == 0) break;
            at += next.length;
            if (next.code < 0x10000) {
                *out++ = static_cast<char16_t>(next.code);
            } else {
                *out++ = static_cast<char16_t>(0xD800 + ((next.code - 0x10000) >> 10));
                *out++ = static_cast<char16_t>(0xDC00 + ((next.code - 0x10000) & 0x3FF));
            }
        } else {
            break;  // a control character
        }
    }
    return {reinterpret_cast<const char*>(at), out};
}

}  // namespace yuanfen::cli
