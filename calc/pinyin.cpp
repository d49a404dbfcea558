/*
 * Builds a syllable table one entry at a time and keeps a hash index, a list from code to entry
 * and the spellings in step with it. InitPinYinTable sizes them through the constructor, then
 * calls AddNext until the source is used up or an entry is refused. Find needs only the hash
 * index.
 */
#include "calc/pinyin.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "calc/index.h"

namespace yuanfen {

namespace {

PinYinTable::Spelling Spell(std::string_view syllable) {
    // Of would cut the syllable to kWidth letters and make it look like a shorter one, so it gets
    // the kLonger mark and no letters.
    if (syllable.size() > PinYinTable::Spelling::kWidth) {
        PinYinTable::Spelling longer;
        longer.size = PinYinTable::Spelling::kLonger;
        return longer;
    }
    return PinYinTable::Spelling::Of(syllable);
}

}  // namespace

PinYinTable::Spelling PinYinTable::Spelling::Of(std::u16string_view letters) {
    Spelling spelling;
    const std::size_t size = std::min(letters.size(), kWidth);
    std::copy_n(letters.begin(), size, spelling.letters.begin());
    std::transform(letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(size),
                   spelling.values.begin(), CharValue);
    spelling.size = static_cast<std::uint16_t>(size);
    return spelling;
}

PinYinTable::Spelling PinYinTable::Spelling::Of(std::string_view letters) {
    std::array<char16_t, kWidth> wide{};
    const std::size_t size = std::min(letters.size(), kWidth);
    std::copy_n(letters.begin(), size, wide.begin());
    return Of(std::u16string_view(wide.data(), size));
}

const PinYinTable::Spelling PinYinTable::kUnspelled;

PinYinTable::PinYinTable(std::span<const Syllable> source)
    : source_(source),
      first_(source.empty() ? std::int16_t{0} : source.front().start),
      slots_(std::bit_ceil(source.size() * 2 + 1)) {
    // Ends in the wrong order would give a negative difference, which the cast turns into a huge
    // size.
    if (!source.empty() && source.back().start > source.front().start) {
        runs_.reserve(static_cast<std::size_t>(source.back().start - source.front().start));
    }
    spellings_.reserve(source.size());
}

// A slot holds an entry's position plus one, or 0 if free. The number of slots is a power of two
// above twice the entry count, such as 1024 for 400, so the mask acts as a modulo and probing ends
// at a free slot.
std::size_t PinYinTable::Slot(std::string_view syllable) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(syllable)&mask;
    while (slots_[slot] != 0 && source_[slots_[slot] - 1].syllable != syllable) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

// The refusals come before the first write, so a false return leaves the table as it was.
bool PinYinTable::AddNext() {
    if (size_ >= source_.size()) return false;
    const Syllable& next = source_[size_];
    if (size_ > 0 && next.start <= source_[size_ - 1].start) return false;
    const std::size_t slot = Slot(next.syllable);
    if (slots_[slot] != 0) return false;
    slots_[slot] = static_cast<std::uint32_t>(size_ + 1);
    // The run of the entry before ends where this one starts.
    if (size_ > 0) {
        // With starts 10, 13 and 14, adding the second entry makes three elements of 0 and adding
        // the third appends a single 1, so code minus 10 finds its entry.
        runs_.resize(static_cast<std::size_t>(next.start - source_.front().start),
                     static_cast<std::uint16_t>(size_ - 1));
    }
    spellings_.push_back(Spell(next.syllable));
    ++size_;
    return true;
}

std::optional<std::int16_t> PinYinTable::Find(std::string_view syllable) const {
    // Without slots the mask in Slot would wrap round and the lookup would read past the end.
    if (slots_.empty()) return std::nullopt;
    const std::uint32_t at = slots_[Slot(syllable)];
    if (at == 0) return std::nullopt;
    return source_[at - 1].start;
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
