#include "calc/pinyin.h"

#include <bit>
#include <functional>
#include <iterator>

namespace yuanfen {

PinYinTable::PinYinTable(std::span<const Syllable> source)
    : source_(source), slots_(std::bit_ceil(source.size() * 2 + 1)) {}

std::size_t PinYinTable::Slot(std::string_view syllable) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(syllable)&mask;
    while (slots_[slot] != 0 && source_[slots_[slot] - 1].syllable != syllable) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

bool PinYinTable::AddNext() {
    if (size_ >= source_.size()) return false;
    const Syllable& next = source_[size_];
    if (size_ > 0 && next.start <= source_[size_ - 1].start) return false;
    const std::size_t slot = Slot(next.syllable);
    if (slots_[slot] != 0) return false;
    slots_[slot] = static_cast<std::uint32_t>(size_ + 1);
    // Start codes ascend, so the buckets from the last entry's up to this
    // one's have exactly the entries before it below them.
    const std::size_t bucket = Bucket(next.start);
    for (std::size_t b = size_ == 0 ? 0 : lastBucket_ + 1; b <= bucket; ++b) {
        below_[b] = static_cast<std::uint16_t>(size_);
    }
    lastBucket_ = bucket;
    ++size_;
    return true;
}

std::optional<std::int16_t> PinYinTable::Find(std::string_view syllable) const {
    if (slots_.empty()) return std::nullopt;
    const std::uint32_t at = slots_[Slot(syllable)];
    if (at == 0) return std::nullopt;
    return source_[at - 1].start;
}

std::string_view PinYinTable::Lookup(std::int16_t code) const {
    // Entries before code's bucket all start below code; the answer is the last
    // entry not above code, in the bucket or just before it.
    const Syllable* const first = source_.data();
    const std::size_t bucket = Bucket(code);
    const Syllable* above = first + Below(bucket);
    const Syllable* const end = first + Below(bucket + 1);
    while (above != end && above->start <= code) ++above;
    if (above == first) return {};
    // In a table whose build stopped early, the last entry's run may reach into
    // syllables that never made it in, so its end is unknown.
    if (above == first + size_ && !complete()) return {};
    return std::prev(above)->syllable;
}

bool InitPinYinTable(PinYinTable& table, std::span<const Syllable> entries) {
    table = PinYinTable(entries);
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
