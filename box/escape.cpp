/*
 * Both Escaped overloads split their input into code points and hand the well-formed ones to
 * Append, which escapes a code point or writes it out as UTF-8. Malformed input bypasses that
 * choice: a bad byte goes straight to AppendByteEscape, a lone surrogate to AppendEscape. The
 * helpers share no state and only append to the caller's string.
 */
#include "box/escape.h"

#include "box/utf8.h"

namespace yuanfen {

namespace {

bool NeedsEscape(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool bidi = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
    return control || bidi || c == U'\\';
}

// Highest digit first, padded with zeros: 0x1B with two digits shifts by 4, then 0, giving "1b".
// Bits above the requested digits are dropped.
void AppendHex(char32_t value, int digits, std::string& out) {
    constexpr std::string_view kHex = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(kHex[(value >> shift) & 0xF]);
}

// \xNN for a byte: an ASCII control, or a byte of an ill-formed sequence.
void AppendByteEscape(unsigned char byte, std::string& out) {
    out += "\\x";
    AppendHex(byte, 2, out);
}

void AppendEscape(char32_t c, std::string& out) {
    switch (c) {
        case U'\\':
            out += "\\\\";
            return;
        case U'\t':
            out += "\\t";
            return;
        case U'\n':
            out += "\\n";
            return;
        case U'\r':
            out += "\\r";
            return;
        default:
            break;
    }
    if (c < 0x80) {
        AppendByteEscape(static_cast<unsigned char>(c), out);
        return;
    }
    out += "\\u";
    // Four digits are enough: NeedsEscape picks nothing above U+2069, and surrogates end at
    // 0xDFFF.
    AppendHex(c, 4, out);
}

void Append(char32_t c, std::string& out) {
    if (NeedsEscape(c)) {
        AppendEscape(c, out);
    } else {
        utf8::Append(c, out);
    }
}

}  // namespace

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = at + text.size();
    while (at < end) {
        const utf8::CodePoint next = utf8::Next(at, end);
        if (next.length == 0) {
            // One byte at a time, so that what follows a broken sequence is read as it is.
            AppendByteEscape(*at++, out);
        } else {
            Append(next.code, out);
            at += next.length;
        }
    }
    return out;
}

std::string Escaped(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // The bound is tested before the next unit is read, so a lead surrogate at the very end
        // counts as lone.
        if (utf8::IsLeadSurrogate(unit) && i + 1 < utf16.size() &&
            utf8::IsTrailSurrogate(utf16[i + 1])) {
            Append(utf8::Join(unit, utf16[++i]), out);
        } else if (utf8::IsLeadSurrogate(unit) || utf8::IsTrailSurrogate(unit)) {
            AppendEscape(unit, out);
        } else {
            Append(unit, out);
        }
    }
    return out;
}

}  // namespace yuanfen
