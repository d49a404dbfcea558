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
    return true;
}

std::optional<std::int16_t> PinYinTable::Find(std::string_view syllable) const {
    const auto in = entries();
    const auto found =
        std::ranges::find(in, syllable, [](const Syllable& s) { return s.syllable; });
    if (found == in.end()) return std::nullopt;
    return found->start;
}

std::optional<std::string_view> PinYinTable::Lookup(std::int16_t code) const {
    const auto in = entries();
    // The first entry above code; the one before it owns code's run.
    const auto above = std::ranges::upper_bound(in, code, {}, &Syllable::start);
    if (above == in.begin()) return std::nullopt;
    // In a table whose build stopped early, the last entry's run may reach into
    // syllables that never made it in, so its end is unknown.
    if (above == in.end() && !complete()) return std::nullopt;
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
