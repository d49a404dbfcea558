// Toneless pinyin for Chinese text, through the syllable table. The table is
// an ordered dictionary (insertion order kept, a duplicate key refused) because
// the window builds it at start-up and must be able to report a build that
// stopped half-way; it admits the entries of compiled-in data one by one and
// looks codes up over that data directly, copying nothing but small indexes
// and, for GetPinYin, each syllable's letters and their values at a fixed width.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calc/codepage.h"
#include "calc/syllables.h"

namespace yuanfen {

class PinYinTable {
  public:
    // An absent table: it holds nothing and admits nothing.
    PinYinTable() = default;

    // An empty table whose entries come from source, which must outlive it.
    explicit PinYinTable(std::span<const Syllable> source);

    // Admits the next entry of the source; false when none is left, when its
    // syllable is already in, or when its start code does not lie above the
    // last one, since lookups rely on that order.
    bool AddNext();

    // The entries admitted so far, in insertion order.
    std::span<const Syllable> entries() const { return source_.first(size_); }
    // True when every entry of a non-empty source is in.
    bool complete() const { return size_ > 0 && size_ == source_.size(); }

    // The start code stored under syllable, if it is in.
    std::optional<std::int16_t> Find(std::string_view syllable) const;

    // Letters as GetPinYin passes them on: a syllable's, or one character's,
    // zero-padded to a fixed width, with each letter's value (CharValue) worked
    // out once, as the syllable is admitted, so that a calculation copies a
    // syllable's values whole and the copy costs the same whatever its length.
    struct Spelling {
        // Seven letters and the size fill 16 bytes; no built-in syllable has more than six.
        static constexpr std::size_t kWidth = 7;
        // The size of a syllable longer than kWidth, whose letters are not held:
        // GetPinYin reads them from its entry.
        static constexpr std::uint16_t kLonger = kWidth + 1;

        // The spelling of up to kWidth letters.
        static Spelling Of(std::u16string_view letters);
        static Spelling Of(std::string_view letters);

        std::array<char16_t, kWidth> letters{};
        std::uint16_t size = 0;  // the letters held, or kLonger
        // One more than the letters, always 0, so that the values fill 16 bytes too.
        std::array<std::int16_t, kWidth + 1> values{};
    };

    // The syllable whose run holds code; empty when the table cannot tell.
    std::string_view Lookup(std::int16_t code) const {
        const std::size_t entry = EntryOf(code);
        return entry < size_ ? source_[entry].syllable : std::string_view();
    }
    // The same syllable's spelling.
    const Spelling& SpellingOf(std::int16_t code) const {
        const std::size_t entry = EntryOf(code);
        return entry < size_ ? spellings_[entry] : kUnspelled;
    }

  private:
    static const Spelling kUnspelled;

    // The entry whose run holds code; size_ when the table cannot tell.
    std::size_t EntryOf(std::int16_t code) const {
        // Below the first start code, at wraps around past every run.
        const auto at = static_cast<std::size_t>(code - first_);
        if (at < runs_.size()) [[likely]] {
            return runs_[at];
        }
        // In a table whose build stopped early, the last entry's run may reach
        // into syllables that never made it in, so its end is unknown.
        return code >= first_ && complete() ? size_ - 1 : size_;
    }

    // Where syllable sits in the hash of admitted keys, or the free slot it would take.
    std::size_t Slot(std::string_view syllable) const;

    std::span<const Syllable> source_;
    std::size_t size_ = 0;
    // The first entry's start code, where the runs begin.
    std::int16_t first_ = 0;
    // The entry whose run holds each code from the first start code up to the
    // last entry's, so that a lookup is one load.
    std::vector<std::uint16_t> runs_;
    // Each admitted entry's spelling.
    std::vector<Spelling> spellings_;
    // Open addressing over the source: each slot is an entry's index plus one.
    std::vector<std::uint32_t> slots_;
};

// Rebuilds table over entries (the built-in syllables unless told otherwise);
// false when an entry is refused, leaving the entries admitted before it.
bool InitPinYinTable(PinYinTable& table, std::span<const Syllable> entries = Syllables());

// The built-in table, built once; every face but the window, which builds its
// own at start-up and reports a failure, reads this one.
const PinYinTable& BuiltInPinYinTable();

// Passes the pinyin of strHanZi to take, in order, as Spellings of one
// character each: a GB2312 level-1 character's syllable (in pieces of up to
// Spelling::kWidth letters if it is longer), a character with a single-byte
// code as itself, and nothing for every other character.
template <class Take>
void GetPinYin(std::u16string_view strHanZi, const PinYinTable& table, Take&& take) {
    using Spelling = PinYinTable::Spelling;
    for (const char16_t c : strHanZi) {
        const std::int16_t code = CharCode(c);
        if (code >= 1 && code <= 159) {
            const char16_t itself = SingleByteChar(code);
            take(Spelling::Of(std::u16string_view(&itself, 1)));
        } else if (code >= kFirstConvertibleCode && code <= kLastConvertibleCode) {
            const Spelling& spelling = table.SpellingOf(code);
            if (spelling.size <= Spelling::kWidth) {
                take(spelling);
            } else [[unlikely]] {
                const std::string_view syllable = table.Lookup(code);
                for (std::size_t at = 0; at < syllable.size(); at += Spelling::kWidth) {
                    take(Spelling::Of(syllable.substr(at, Spelling::kWidth)));
                }
            }
        }
    }
}

}  // namespace yuanfen
