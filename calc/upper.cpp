#include "calc/upper.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

namespace yuanfen {

UpperTable MakeUpperTable() {
    UpperTable table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        // No BMP character's simple uppercase leaves the BMP, but a guard keeps
        // lengths fixed should a later ICU disagree.
        const UChar32 upper = u_toupper(static_cast<UChar32>(c));
        table[c] = upper <= 0xFFFF ? static_cast<char16_t>(upper) : static_cast<char16_t>(c);
    }
    return table;
}

std::u16string& Uppercase(std::u16string& text) {
    std::ranges::transform(text, text.begin(), ToUpper);
    return text;
}

}  // namespace yuanfen
