#include "calc/script.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string_view>

namespace yuanfen {

namespace {

constexpr std::u16string_view kAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool IsNonLatinChar(char16_t c) { return kAlphabet.find(ToUpper(c)) == std::u16string_view::npos; }

}  // namespace

char16_t ToUpper(char16_t c) {
    // Only BMP results fit one code unit; no BMP character's simple uppercase
    // leaves the BMP, but a guard costs nothing and keeps lengths fixed.
    const UChar32 upper = u_toupper(c);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

std::u16string& Uppercase(std::u16string& text) {
    std::ranges::transform(text, text.begin(), ToUpper);
    return text;
}

bool IsNonLatin(std::u16string& text) {
    Uppercase(text);
    return std::ranges::none_of(text,
                                [](char16_t c) { return kAlphabet.find(c) != kAlphabet.npos; });
}

bool IsUniformScript(const std::u16string& text) {
    if (text.empty()) return true;
    const bool first = IsNonLatinChar(text.front());
    return std::ranges::all_of(text, [first](char16_t c) { return IsNonLatinChar(c) == first; });
}

}  // namespace yuanfen
