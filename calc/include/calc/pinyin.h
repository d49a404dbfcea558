// Toneless pinyin for Chinese text, through the syllable table. The table is
// an ordered dictionary (insertion order kept, a duplicate key refused) because
// the window builds it at start-up and must be able to report a build that
// stopped half-way; it admits the entries of compiled-in data one by one and
// looks codes up over that data directly. It works out each syllable's letter
// values as the syllable is admitted, once, rather than letter by letter in
// every calculation.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "calc/codepage.h"
#include "calc/syllables.h"
#include "calc/value.h"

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
    // The most letters GetPinYin passes for one character: the longest
    // admitted syllable's, and at least one.
    std::size_t mostLetters() const { return mostLetters_; }

    // Letters of the letter string with their values (CharValue). The values
    // may be read in whole blocks of kValueBlock, so that they can be copied a
    // block at a time; those past the letters belong to none of them.
    struct Spelling {
        static constexpr std::size_t kValueBlock = 8;

        std::u16string_view letters;
        const std::int16_t* values = nullptr;
    };

    // The spelling of the syllable whose run holds code; no letters when the table cannot tell.
    Spelling SpellingOf(std::int16_t code) const {
        const std::size_t entry = EntryOf(code);
        if (entry == size_) return {};
        const Spelled spelled = spelled_[entry];
        return {std::u16string_view(letters_.data() + spelled.at, spelled.size),
                values_.data() + spelled.at};
    }

    // The syllable whose run holds code; empty when the table cannot tell.
    std::string_view Lookup(std::int16_t code) const {
        const std::size_t entry = EntryOf(code);
        return entry == size_ ? std::string_view() : source_[entry].syllable;
    }

  private:
    // The entry whose run holds code; size_ when the table cannot tell.
    std::size_t EntryOf(std::int16_t code) const {
        // Below the first start code, at wraps around past every run.
        const auto at = static_cast<std::size_t>(code - first_);
        if (at < runs_.size()) return runs_[at];
        // In a table whose build stopped early, the last entry's run may reach
        // into syllables that never made it in, so its end is unknown.
        return code >= first_ && complete() ? size_ - 1 : size_;
    }

    std::span<const Syllable> source_;
    std::size_t size_ = 0;
    std::size_t mostLetters_ = 1;
    // The first entry's start code, where the runs begin.
    std::int16_t first_ = 0;
    // For each code from first_ up to the last admitted start code, the entry
    // whose run holds it.
    std::vector<std::uint16_t> runs_;
    std::unordered_set<std::string_view> admitted_;
    // Every admitted syllable's letters one after another, their values at the
    // same places (and a block more after the last), and where each entry's lie.
    struct Spelled {
        std::uint32_t at;
        std::uint32_t size;
    };
    std::u16string letters_;
    std::vector<std::int16_t> values_;
    std::vector<Spelled> spelled_;
};

// Rebuilds table over entries (the built-in syllables unless told otherwise);
// false when an entry is refused, leaving the entries admitted before it.
bool InitPinYinTable(PinYinTable& table, std::span<const Syllable> entries = Syllables());

// The built-in table, built once; every face but the window, which builds its
// own at start-up and reports a failure, reads this one.
const PinYinTable& BuiltInPinYinTable();

// Passes the pinyin of strHanZi to take, in order, as one Spelling a
// character: a GB2312 level-1 character's syllable, a character with a
// single-byte code as itself, and nothing for every other character.
template <class Take>
void GetPinYin(std::u16string_view strHanZi, const PinYinTable& table, Take&& take) {
    using Spelling = PinYinTable::Spelling;
    for (const char16_t c : strHanZi) {
        const std::int16_t code = CharCode(c);
        if (code >= 1 && code <= 159) {
            const char16_t itself = SingleByteChar(code);
            const std::array<std::int16_t, Spelling::kValueBlock> value{CharValue(itself)};
            take(Spelling{std::u16string_view(&itself, 1), value.data()});
        } else if (code >= kFirstConvertibleCode && code <= kLastConvertibleCode) {
            const Spelling spelling = table.SpellingOf(code);
            if (!spelling.letters.empty()) take(spelling);
        }
    }
}

}  // namespace yuanfen
