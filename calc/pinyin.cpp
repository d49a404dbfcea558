#include "calc/pinyin.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "calc/codepage.h"

namespace yuanfen {

bool PinYinTable::Add(std::string_view syllable, std::int16_t start) {
    if (keys_.contains(syllable)) return false;
    if (!entries_.empty() && start <= entries_.back().start) return false;
    entries_.push_back({std::string(syllable), start});
    keys_.emplace(syllable);
    return true;
}

std::optional<std::string_view> PinYinTable::Lookup(std::int16_t code) const {
    // The first entry above code; the one before it owns code's run.
    const auto above = std::upper_bound(entries_.begin(), entries_.end(), code,
                                        [](std::int16_t c, const Entry& e) { return c < e.start; });
    if (above == entries_.begin()) return std::nullopt;
    // In a table whose build stopped early, the last entry's run may reach into
    // syllables that never made it in, so its end is unknown.
    if (above == entries_.end() && !complete_) return std::nullopt;
    return std::prev(above)->syllable;
}

bool InitPinYinTable(PinYinTable& table, std::span<const Syllable> entries) {
    try {
        table = PinYinTable();
        for (const Syllable& s : entries) {
            if (!table.Add(s.syllable, s.start)) return false;
        }
        table.MarkComplete();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::u16string GetPinYin(std::u16string_view strHanZi, const PinYinTable& table) {
    std::u16string pinyin;
    pinyin.reserve(strHanZi.size() * 4);
    for (char16_t c : strHanZi) {
        const std::int16_t code = CharCode(c);
        if (code >= 1 && code <= 159) {
            pinyin.push_back(SingleByteChar(code));
        } else if (code >= kFirstConvertibleCode && code <= kLastConvertibleCode) {
            if (const auto syllable = table.Lookup(code))
                pinyin.append(syllable->begin(), syllable->end());
        }
    }
    return pinyin;
}

}  // namespace yuanfen
