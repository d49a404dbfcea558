#include "calc/strip.h"

#include <algorithm>

namespace yuanfen {

std::u16string_view StripSet() { return strip::kStripSet; }

bool HoldsOnlySymbols(std::u16string_view text) { return std::ranges::all_of(text, IsStripSymbol); }

std::u16string& StripSymbols(std::u16string& text) {
    // Removing each set member in turn and removing them all in one sweep give
    // the same text, so one sweep it is.
    std::erase_if(text, IsStripSymbol);
    return text;
}

}  // namespace yuanfen
