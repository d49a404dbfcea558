#include "cli/surrogates.h"

#include <optional>

namespace yuanfen::cli {

namespace {

constexpr std::string_view kNulEscape = "\\u0000";

std::optional<char16_t> HexUnit(std::string_view hex) {
    if (hex.size() != 4) return std::nullopt;
    char16_t value = 0;
    for (char c : hex) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = static_cast<char16_t>(value * 16 + digit);
    }
    return value;
}

// The code unit of a \uXXXX escape starting at pos, if one starts there.
std::optional<char16_t> UnitEscapeAt(std::string_view json, std::size_t pos) {
    if (pos + 6 > json.size() || json[pos] != '\\' || json[pos + 1] != 'u') return std::nullopt;
    return HexUnit(json.substr(pos + 2, 4));
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string ShieldSurrogates(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    std::size_t pos = 0;
    while (pos < json.size()) {
        if (json[pos] != '\\') {
            out.push_back(json[pos++]);
            continue;
        }
        const auto unit = UnitEscapeAt(json, pos);
        if (!unit) {
            // Some other escape, such as \\ or \": copy both characters so the
            // second one is never taken for the start of an escape.
            out.append(json.substr(pos, 2));
            pos += 2;
            continue;
        }
        if (IsHigh(*unit)) {
            const auto next = UnitEscapeAt(json, pos + 6);
            if (next && IsLow(*next)) {
                out.append(json.substr(pos, 12));
                pos += 12;
                continue;
            }
        }
        if (*unit == 0) {
            out.append(kNulEscape).append(kNulEscape);
        } else if (IsHigh(*unit) || IsLow(*unit)) {
            out.append(kNulEscape).append(json.substr(pos + 2, 4));
        } else {
            out.append(json.substr(pos, 6));
        }
        pos += 6;
    }
    return out;
}

std::u16string UnshieldSurrogates(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != u'\0' || pos + 1 >= text.size()) {
            out.push_back(text[pos]);
        } else if (text[pos + 1] == u'\0') {
            out.push_back(u'\0');
            pos += 1;
        } else {
            std::string hex;
            for (std::size_t i = pos + 1; i < pos + 5 && i < text.size(); ++i) {
                hex.push_back(static_cast<char>(text[i] < 0x80 ? text[i] : '?'));
            }
            if (const auto unit = HexUnit(hex)) {
                out.push_back(*unit);
                pos += 4;
            } else {
                out.push_back(text[pos]);
            }
        }
    }
    return out;
}

}  // namespace yuanfen::cli
