/*
 * Builds the syllable table one entry at a time, in source order. Each admission extends the code
 * runs, the joined letters and their values together, so a lookup needs only indexing. size_ is
 * both the count admitted and the position of the next entry.
 */
#include "calc/pinyin.h"

#include <algorithm>

namespace yuanfen {

PinYinTable::PinYinTable(std::span<const Syllable> source)
    : source_(source), first_(source.empty() ? std::int16_t{0} : source.front().start) {
    // Without this test a last start below the first would become a huge size in the cast.
    if (!source.empty() && source.back().start > source.front().start) {
        runs_.reserve(static_cast<std::size_t>(source.back().start - source.front().start));
    }
    admitted_.reserve(source.size());
    spelled_.reserve(source.size());
}

bool PinYinTable::AddNext() {
    if (size_ >= source_.size()) return false;
    const Syllable& next = source_[size_];
    if (size_ > 0 && next.start <= source_[size_ - 1].start) return false;
    // Comes last of the checks because the insert itself changes the table.
    if (!admitted_.insert(next.syllable).second) return false;
    // The run of the entry before ends where this one starts.
    if (size_ > 0) {
        // With starts 100 and 103, admitting the second adds three slots holding 0, for codes 100
        // to 102.
        runs_.resize(static_cast<std::size_t>(next.start - source_.front().start),
                     static_cast<std::uint16_t>(size_ - 1));
    }
    spelled_.push_back({static_cast<std::uint32_t>(letters_.size()),
                        static_cast<std::uint32_t>(next.syllable.size())});
    letters_.append(next.syllable.begin(), next.syllable.end());
    mostLetters_ = std::max(mostLetters_, next.syllable.size());
    // The block after the last syllable's values becomes this one's, and a new block.
    values_.resize(letters_.size() + Spelling::kValueBlock);
    for (std::size_t i = 0; i < next.syllable.size(); ++i) {
        values_[spelled_.back().at + i] = CharValue(static_cast<char16_t>(next.syllable[i]));
    }
    ++size_;
    return true;
}

bool InitPinYinTable(PinYinTable& table, std::span<const Syllable> entries) {
    table = PinYinTable(entries);
    // Empty entries skip the loop and give true, though complete() stays false.
    while (table.entries().size() < entries.size()) {
        if (!table.AddNext()) return false;
    }
    return true;
}

const PinYinTable& BuiltInPinYinTable() {
    static const PinYinTable table = [] {
        PinYinTable built;
        InitPinYinTable(built);
        return built;
    }();
    return table;
}

}  // namespace yuanfen
