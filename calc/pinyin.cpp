#include "calc/pinyin.h"

#include <algorithm>
#include <iterator>

namespace yuanfen {

bool PinYinTable::AddNext() {
    if (size_ >= source_.size()) return false;
    const Syllable& next = source_[size_];
    if (Find(next.syllable)) return false;
    if (size_ > 0 && next.start <= source_[size_ - 1].start) return false;
    ++size_;
    for (std::size_t b = Bucket(next.start) + 1; b <= kBuckets; ++b) ++below_[b];
    return true;
}

std::optional<std::int16_t> PinYinTable::Find(std::string_view syllable) const {
    const auto in = entries();
    const auto found =
        std::ranges::find(in, syllable, [](const Syllable& s) { return s.syllable; });
    if (found == in.end()) return std::nullopt;
    return found->start;
}

std::string_view PinYinTable::Lookup(std::int16_t code) const {
    // Entries before code's bucket all start below code; the answer is the last
    // entry not above code, in the bucket or just before it. A bucket holds an
    // entry or two, so walking it beats a search.
    const Syllable* const first = source_.data();
    const std::size_t bucket = Bucket(code);
    const Syllable* above = first + below_[bucket];
    const Syllable* const end = first + below_[bucket + 1];
    while (above != end && above->start <= code) ++above;
    if (above == first) return {};
    // In a table whose build stopped early, the last entry's run may reach into
    // syllables that never made it in, so its end is unknown.
    if (above == first + size_ && !complete()) return {};
    return std::prev(above)->syllable;
}

bool InitPinYinTable(PinYinTable& table, std::span<const Syllable> entries) {
    table = PinYinTable(entries);
    while (table.size() < entries.size()) {
        if (!table.AddNext()) return false;
    }
    return true;
}

std::u16string GetPinYin(std::u16string_view strHanZi, const PinYinTable& table) {
    std::u16string pinyin;
    for (const char16_t c : strHanZi) {
        ForEachPinYinLetter(c, table, [&pinyin](char16_t letter) { pinyin.push_back(letter); });
    }
    return pinyin;
}

}  // namespace yuanfen
