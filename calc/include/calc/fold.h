// One folding pass over the digit list: neighbours are summed in pairs, modulo
// 10. Every index and sum is 16-bit and checked, so a list too long for 16-bit
// indexes fails its pass instead of folding wrongly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "calc/yield.h"

namespace yuanfen {

// The digit list of one calculation, over room its maker sized for every value
// it will hold and the one pad a pass may add, so that folding never allocates.
class DigitList {
  public:
    // The list of the first size values of room.
    explicit DigitList(std::span<std::int16_t> room, std::size_t size = 0)
        : room_(room), size_(size <= room.size() ? size : room.size()) {}

    std::span<std::int16_t> values() const { return room_.first(size_); }
    std::size_t size() const { return size_; }

    // Appends value; false when the room is full.
    bool push_back(std::int16_t value) {
        if (size_ == room_.size()) return false;
        room_[size_++] = value;
        return true;
    }

    // Appends a 0 when the count is odd; false when there is no room for it.
    // The room's next value is written whatever the count, since a branch on
    // the count is one the processor cannot guess from one name to the next.
    bool PadToEven() {
        const std::size_t odd = size_ & 1;
        if (size_ == room_.size() && odd) return false;
        if (size_ < room_.size()) room_[size_] = 0;
        size_ += odd;
        return true;
    }

    // Keeps the first n values, or pads with 0 up to n; false when n passes the room.
    bool resize(std::size_t n) {
        if (n > room_.size()) return false;
        for (std::size_t i = size_; i < n; ++i) room_[i] = 0;
        size_ = n;
        return true;
    }

  private:
    std::span<std::int16_t> room_;
    std::size_t size_ = 0;
};

// What ReducePairs returns when the pass failed.
inline constexpr std::int16_t kPassFailed = -1;

namespace fold {

// Remainders modulo 10 of the sums a calculation meets, -256 to 255: a load
// costs less than the division, and the remainder keeps the dividend's sign.
inline constexpr auto kRemainders = [] {
    std::array<std::int8_t, 512> remainders{};
    for (int sum = -256; sum < 256; ++sum)
        remainders[sum + 256] = static_cast<std::int8_t>(sum % 10);
    return remainders;
}();

inline std::optional<std::int16_t> Pass(DigitList& list, const Yield& yield) {
    if (list.size() == 0 || !std::in_range<std::int16_t>(list.size() - 1)) return kPassFailed;
    if (!list.PadToEven()) return kPassFailed;
    const int upper = static_cast<int>(list.size()) - 1;
    // The upper bound is odd now, so the pairs are k = 0 ... (upper - 1) / 2,
    // and 2k + 1 never passes it; only the index 2(k + 1) after the last
    // pair can leave 16 bits, which fails the pass once that pair is done.
    const int pairs = (upper + 1) / 2;
    const bool ask = static_cast<bool>(yield);
    std::int16_t* const digits = list.values().data();
    for (int k = 0; k < pairs; ++k) {
        if (ask && !yield()) return std::nullopt;
        const int sum = digits[2 * k] + digits[2 * k + 1];
        // A sum the table holds needs no other test.
        if (static_cast<unsigned>(sum + 256) < kRemainders.size()) {
            digits[k] = kRemainders[sum + 256];
        } else if (std::in_range<std::int16_t>(sum)) [[unlikely]] {
            digits[k] = static_cast<std::int16_t>(sum % 10);
        } else {
            return kPassFailed;
        }
    }
    if (!std::in_range<std::int16_t>(2 * pairs)) return kPassFailed;
    const int shrunk = upper / 2;
    list.resize(static_cast<std::size_t>(shrunk) + 1);
    return static_cast<std::int16_t>(shrunk);
}

}  // namespace fold

// Folds list in place (padding an odd length with 0) and returns its new upper
// bound or kPassFailed; nothing when the yield, asked once before each pair,
// said stop. Inline, so that the answer stays in registers.
inline std::optional<std::int16_t> ReducePairs(DigitList& list, const Yield& yield) {
    // A yield that asks nothing cannot throw, so only a real yield is guarded.
    if (!yield) return fold::Pass(list, yield);
    try {
        return fold::Pass(list, yield);
    } catch (...) {
        // A throwing yield ends the pass like an overflow does.
        return kPassFailed;
    }
}

}  // namespace yuanfen
