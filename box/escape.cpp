#include "box/escape.h"

namespace yuanfen {

namespace {

bool NeedsEscape(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool bidi = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
    return control || bidi || c == U'\\';
}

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
    AppendHex(c, 4, out);
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void Append(char32_t c, std::string& out) {
    if (NeedsEscape(c)) {
        AppendEscape(c, out);
    } else {
        AppendUtf8(c, out);
    }
}

struct CodePoint {
    char32_t code;
    std::size_t length;  // 0 for an ill-formed sequence
};

// The code point of the UTF-8 sequence that opens text (Unicode's table of
// well-formed byte sequences: no overlong form, no surrogate, nothing past
// U+10FFFF); length 0 when it is ill-formed.
CodePoint FirstCodePoint(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) return {lead, 1};
    std::size_t trail = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (lead < 0xC2) {
        return {0, 0};
    } else if (lead < 0xE0) {
        trail = 1;
        code = lead & 0x1F;
    } else if (lead < 0xF0) {
        trail = 2;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead < 0xF5) {
        trail = 3;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0, 0};
    }
    if (text.size() <= trail) return {0, 0};
    for (std::size_t i = 1; i <= trail; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if (next < low || next > high) return {0, 0};
        low = 0x80;
        high = 0xBF;
        code = (code << 6) | (next & 0x3F);
    }
    return {code, trail + 1};
}

bool IsLead(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrail(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string Escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const CodePoint next = FirstCodePoint(utf8);
        if (next.length == 0) {
            // One byte at a time, so that what follows a broken sequence is read as it is.
            AppendByteEscape(static_cast<unsigned char>(utf8.front()), out);
            utf8.remove_prefix(1);
        } else {
            Append(next.code, out);
            utf8.remove_prefix(next.length);
        }
    }
    return out;
}

std::string Escaped(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (IsLead(unit) && i + 1 < utf16.size() && IsTrail(utf16[i + 1])) {
            Append(0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00), out);
        } else if (IsLead(unit) || IsTrail(unit)) {
            AppendEscape(unit, out);
        } else {
            Append(unit, out);
        }
    }
    return out;
}

}  // namespace yuanfen
