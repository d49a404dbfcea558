/*
 * Carries lone surrogates through a JSON parser in two passes that belong together.
 * ShieldSurrogates scans the raw JSON for backslashes and copies the rest unchanged;
 * UnshieldSurrogates scans a parsed string for NUL units, which mark what was shielded. Both clear
 * out first, so the input view must not point into it.
 */
#include "cli/surrogates.h"

#include <unicode/utf16.h>

#include <charconv>
#include <optional>

namespace yuanfen::cli {

namespace {

constexpr std::string_view kNulEscape = "\\u0000";

// The code unit four hex digits spell.
std::optional<char16_t> HexUnit(std::string_view hex) {
    if (hex.size() != 4) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // from_chars stops quietly at the first non-hex character, so "00g1" would pass as 0 without
    // the check on end.
    if (error != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
    return static_cast<char16_t>(value);
}

// The code unit of a \uXXXX escape starting at pos, if one starts there.
std::optional<char16_t> UnitEscapeAt(std::string_view json, std::size_t pos) {
    if (pos + 6 > json.size() || json[pos] != '\\' || json[pos + 1] != 'u') return std::nullopt;
    return HexUnit(json.substr(pos + 2, 4));
}

}  // namespace

// Also true for an escaped backslash followed by a plain u, which costs only a needless pass.
bool HasUnitEscape(std::string_view json) { return json.find("\\u") != std::string_view::npos; }

void ShieldSurrogates(std::string_view json, std::string& out) {
    out.clear();
    std::size_t pos = 0;
    while (pos < json.size()) {
        const std::size_t backslash = json.find('\\', pos);
        if (backslash == std::string_view::npos) {
            out.append(json.substr(pos));
            break;
        }
        out.append(json.substr(pos, backslash - pos));
        pos = backslash;
        const auto unit = UnitEscapeAt(json, pos);
        if (!unit) {
            // Some other escape, such as \\ or \": copy both characters so the
            // second one is never taken for the start of an escape.
            out.append(json.substr(pos, 2));
            pos += 2;
            continue;
        }
        if (U16_IS_LEAD(*unit)) {
            const auto next = UnitEscapeAt(json, pos + 6);
            if (next && U16_IS_TRAIL(*next)) {
                out.append(json.substr(pos, 12));
                pos += 12;
                continue;
            }
        }
        if (*unit == 0) {
            out.append(kNulEscape).append(kNulEscape);
        } else if (U16_IS_SURROGATE(*unit)) {
            out.append(kNulEscape).append(json.substr(pos + 2, 4));
        } else {
            out.append(json.substr(pos, 6));
        }
        pos += 6;
    }
}

void UnshieldSurrogates(std::u16string_view text, std::u16string& out) {
    out.clear();
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != u'\0' || pos + 1 >= text.size()) {
            out.push_back(text[pos]);
        } else if (text[pos + 1] == u'\0') {
            out.push_back(u'\0');
            pos += 1;
        } else {
            char hex[4];
            std::size_t length = 0;
            for (std::size_t i = pos + 1; i < pos + 5 && i < text.size(); ++i) {
                // A plain cast could turn U+0130 into the digit 0; the question mark makes HexUnit
                // refuse the group.
                hex[length++] = static_cast<char>(text[i] < 0x80 ? text[i] : '?');
            }
            if (const auto unit = HexUnit(std::string_view(hex, length))) {
                out.push_back(*unit);
                // Skips the four digits; the loop's own step passes the NUL.
                pos += 4;
            } else {
                out.push_back(text[pos]);
            }
        }
    }
}

}  // namespace yuanfen::cli
