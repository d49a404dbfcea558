#include "calc/script.h"

#include <algorithm>

#include "calc/upper.h"

namespace yuanfen {

NameScript ReadScript(std::u16string_view text) {
    if (text.empty()) return {true, true};
    const UpperTable& upper = UpperCase();
    const auto nonLatin = [&upper](char16_t c) { return !IsLatinLetter(upper[c]); };
    const bool first = nonLatin(text.front());
    const bool uniform =
        std::ranges::all_of(text, [&](char16_t c) { return nonLatin(c) == first; });
    // A mixed name holds a Latin letter; a uniform one is all on its first character's side.
    return {uniform && first, uniform};
}

}  // namespace yuanfen
