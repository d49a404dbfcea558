// UTF-8 and UTF-16 one code point at a time: the pieces every face that turns
// text from one into the other shares, the escaping of input included. By
// Unicode's table of well-formed UTF-8 byte sequences: no overlong form, no
// surrogate, nothing past U+10FFFF.
#pragma once

#include <string>

namespace yuanfen::utf8 {

constexpr bool IsLeadSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsTrailSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point of a lead surrogate and the trail one after it.
constexpr char32_t Join(char16_t lead, char16_t trail) {
    return 0x10000 + ((static_cast<char32_t>(lead) - 0xD800) << 10) + (trail - 0xDC00);
}

struct CodePoint {
    char32_t code;
    int length;  // in bytes; 0 for an ill-formed sequence
};

// The code point of the UTF-8 sequence at at, which lies before end; length 0
// when the sequence there is ill-formed.
inline CodePoint Next(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = *at;
    if (lead < 0x80) return {lead, 1};
    int trail = 0;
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
    if (end - at <= trail) return {0, 0};
    for (int i = 1; i <= trail; ++i) {
        const unsigned char next = at[i];
        if (next < low || next > high) return {0, 0};
        low = 0x80;
        high = 0xBF;
        code = (code << 6) | (next & 0x3F);
    }
    return {code, trail + 1};
}

// Appends code, a code point, to out as UTF-8.
inline void Append(char32_t code, std::string& out) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace yuanfen::utf8
