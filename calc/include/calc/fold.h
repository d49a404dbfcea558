// One folding pass over the digit list: neighbours are summed in pairs, modulo
// 10. Every index and sum is 16-bit and checked, so a list too long for 16-bit
// indexes fails its pass instead of folding wrongly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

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

// Folds list in place (padding an odd length with 0) and returns its new upper
// bound or kPassFailed; nothing when the yield, asked once before each pair,
// said stop.
std::optional<std::int16_t> ReducePairs(DigitList& list, const Yield& yield);

}  // namespace yuanfen
