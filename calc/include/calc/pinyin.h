// Toneless pinyin for Chinese text, through the syllable table. The table is
// an ordered dictionary (insertion order kept, a duplicate key refused) because
// the window builds it at start-up and must be able to report a build that
// stopped half-way; it admits the entries of compiled-in data one by one and
// looks codes up over that data directly, copying nothing but a small index.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/codepage.h"
#include "calc/syllables.h"

namespace yuanfen {

class PinYinTable {
  public:
    // An absent table: it holds nothing and admits nothing.
    PinYinTable() = default;

    // An empty table whose entries come from source, which must outlive it.
    explicit PinYinTable(std::span<const Syllable> source) : source_(source) {}

    // Admits the next entry of the source; false when none is left, when its
    // syllable is already in, or when its start code does not lie above the
    // last one, since lookups rely on that order.
    bool AddNext();

    // The entries admitted so far, in insertion order.
    std::span<const Syllable> entries() const { return source_.first(size_); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // True when every entry of a non-empty source is in.
    bool complete() const { return size_ > 0 && size_ == source_.size(); }

    // The start code stored under syllable, if it is in.
    std::optional<std::int16_t> Find(std::string_view syllable) const;

    // The syllable whose run holds code; empty when the table cannot tell.
    std::string_view Lookup(std::int16_t code) const;

  private:
    // Codes fall into buckets of 32 by their top 11 bits; below_[b] counts the
    // entries that start below bucket b, so a lookup searches the one or two
    // entries of its bucket instead of the whole table.
    static constexpr int kBucketBits = 5;
    static constexpr std::size_t kBuckets = std::size_t{1} << (16 - kBucketBits);
    static std::size_t Bucket(std::int16_t code) {
        return static_cast<std::size_t>(code + 32768) >> kBucketBits;
    }

    std::span<const Syllable> source_;
    std::size_t size_ = 0;
    std::array<std::uint16_t, kBuckets + 1> below_{};
};

// Rebuilds table over entries (the built-in syllables unless told otherwise);
// false when an entry is refused, leaving the entries admitted before it.
bool InitPinYinTable(PinYinTable& table, std::span<const Syllable> entries = Syllables());

// Passes each letter of the pinyin of one character to take: its syllable for
// a GB2312 level-1 character, the single-byte character itself, or nothing.
template <class Take>
void ForEachPinYinLetter(char16_t c, const PinYinTable& table, Take&& take) {
    const std::int16_t code = CharCode(c);
    if (code >= 1 && code <= 159) {
        take(SingleByteChar(code));
    } else if (code >= kFirstConvertibleCode && code <= kLastConvertibleCode) {
        for (const char letter : table.Lookup(code)) take(static_cast<char16_t>(letter));
    }
}

// The pinyin of strHanZi: syllables for GB2312 level-1 characters, single-byte
// characters passed through, everything else dropped.
std::u16string GetPinYin(std::u16string_view strHanZi, const PinYinTable& table);

}  // namespace yuanfen
