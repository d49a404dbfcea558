#include "calc/script.h"

#include <algorithm>

#include "calc/upper.h"

namespace yuanfen {

namespace {

bool IsNonLatinChar(char16_t c) { return !IsLatinLetter(ToUpper(c)); }

}  // namespace

bool IsNonLatin(std::u16string_view text) { return std::ranges::all_of(text, IsNonLatinChar); }

bool IsUniformScript(std::u16string_view text) {
    if (text.empty()) return true;
    const bool first = IsNonLatinChar(text.front());
    return std::ranges::all_of(text, [first](char16_t c) { return IsNonLatinChar(c) == first; });
}

}  // namespace yuanfen
