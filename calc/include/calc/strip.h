// The marks, blanks and digits that are removed from a name before it counts.
// The ASCII question mark and its full-width form are deliberately not among
// them: a name with "?" still passes screening.
#pragma once

#include <string>
#include <string_view>

namespace yuanfen {

// The 91 strip characters in their stored order; the ellipsis and the dash repeat.
std::u16string_view StripSet();

// True when c is one of the strip characters.
bool IsStripSymbol(char16_t c);

// True when nothing is left of text once the strip characters are removed.
bool HoldsOnlySymbols(std::u16string_view text);

// Removes every strip character from text in place and returns text.
std::u16string& StripSymbols(std::u16string& text);

}  // namespace yuanfen
