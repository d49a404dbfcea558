// The marks, blanks and digits that are removed from a name before it counts.
// The ASCII question mark and its full-width form are deliberately not among
// them: a name with "?" still passes screening.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace yuanfen {

namespace strip {

// The 91 strip characters in their stored order; the ellipsis and the dash repeat.
inline constexpr std::u16string_view kStripSet =
    u"\uFF5E\uFF01\u00B7\uFF03\uFFE5\uFF05\u2026\u2026\u2014\uFF0A\uFF08\uFF09\u2014\u2014"
    u"\uFF0B\uFF5C\u3001\uFF1D\uFF0D\uFF10\uFF19\uFF18\uFF17\uFF16\uFF15\uFF14\uFF13\uFF12"
    u"\uFF11\uFF40\uFF5B\uFF5D\uFF3B\uFF3D\uFF1A\u201C\uFF1B\u2018\u2019\u201D\u300A\u300B"
    u"\uFF0C\u3002\uFF1C\uFF1E\uFF0E\uFF0F\uFF3C"
    u" 0123456789"
    u"!\"#$%&'()*+,-./"
    u":;<=>"
    u"@"
    u"[\\]^_`"
    u"{|}~";

// Membership of the set: one bit for each code unit.
class Membership {
  public:
    constexpr Membership() {
        for (char16_t c : kStripSet) bits_[c / 64] |= std::uint64_t{1} << (c % 64);
    }
    constexpr bool contains(char16_t c) const { return (bits_[c / 64] >> (c % 64)) & 1; }

  private:
    std::array<std::uint64_t, 0x10000 / 64> bits_{};
};

inline constexpr Membership kStripMembers;

}  // namespace strip

// True when c is one of the strip characters.
constexpr bool IsStripSymbol(char16_t c) { return strip::kStripMembers.contains(c); }

// Writes text without its strip characters to out and returns the end of what
// it wrote. Removing the set's members one by one would give the same text.
template <class Out>
Out StripSymbols(std::u16string_view text, Out out) {
    return std::remove_copy_if(text.begin(), text.end(), out, IsStripSymbol);
}

// The same, each character kept passed through change on its way out: the
// stripping and then the change, in one pass.
template <class Out, class Change>
Out StripSymbols(std::u16string_view text, Out out, Change change) {
    for (const char16_t c : text) {
        if (!IsStripSymbol(c)) *out++ = change(c);
    }
    return out;
}

}  // namespace yuanfen
