#include "calc/strip.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace yuanfen {

namespace {

constexpr std::u16string_view kStripSet =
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

// Names are screened several times a calculation, so membership is one bit test.
class Membership {
  public:
    constexpr Membership() {
        for (char16_t c : kStripSet) bits_[c / 64] |= std::uint64_t{1} << (c % 64);
    }
    constexpr bool contains(char16_t c) const { return (bits_[c / 64] >> (c % 64)) & 1; }

  private:
    std::array<std::uint64_t, 0x10000 / 64> bits_{};
};

constexpr Membership kStripMembers;

}  // namespace

std::u16string_view StripSet() { return kStripSet; }

bool IsStripSymbol(char16_t c) { return kStripMembers.contains(c); }

bool HoldsOnlySymbols(std::u16string_view text) { return std::ranges::all_of(text, IsStripSymbol); }

std::u16string& StripSymbols(std::u16string& text) {
    // Removing each set member in turn and removing them all in one sweep give
    // the same text, so one sweep it is.
    std::erase_if(text, IsStripSymbol);
    return text;
}

}  // namespace yuanfen
