// Toneless pinyin for Chinese text, through the syllable table. The table is a
// small ordered dictionary rather than a plain array because the window builds
// it at start-up and must be able to report a build that failed half-way.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/syllables.h"

namespace yuanfen {

// Syllables keyed by name, kept in insertion order; a duplicate key is refused.
class PinYinTable {
  public:
    // Appends an entry; false when the syllable is already present or the start
    // code does not lie above the last one, since lookups rely on that order.
    bool Add(std::string_view syllable, std::int16_t start);

    // Marks the table as holding every syllable, so the last entry's run is known to end at 座.
    void MarkComplete() { complete_ = true; }

    bool complete() const { return complete_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The syllable whose run holds code; nothing when the table cannot tell.
    std::optional<std::string_view> Lookup(std::int16_t code) const;

  private:
    struct Entry {
        std::string syllable;
        std::int16_t start;
    };
    std::vector<Entry> entries_;
    std::set<std::string, std::less<>> keys_;
    bool complete_ = false;
};

// Rebuilds table from entries (the built-in syllables unless told otherwise);
// false when an entry is refused or memory runs out, leaving what was added.
bool InitPinYinTable(PinYinTable& table, std::span<const Syllable> entries = Syllables());

// The pinyin of strHanZi: syllables for GB2312 level-1 characters, single-byte
// characters passed through, everything else dropped.
std::u16string GetPinYin(std::u16string_view strHanZi, const PinYinTable& table);

}  // namespace yuanfen
