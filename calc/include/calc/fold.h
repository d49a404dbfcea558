// The fold: the digit list summed in neighbouring pairs, modulo 10, pass by
// pass. Every index and sum is 16-bit, as the calculation has always counted,
// and checked, so a list too long for 16-bit indexes fails its pass instead of
// folding wrongly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "calc/yield.h"

namespace yuanfen {

// The most values a fold takes. A pass pads an odd count to even and then
// indexes up to the pad in 16 bits, so the count, padded, must stay below
// 32768; every name with more letters is refused as too long.
inline constexpr std::size_t kMostFolded = 32766;

// The digit list of one calculation, over room its maker sized for every value
// it will hold and the one pad a pass may add, so that folding never allocates.
class DigitList {
  public:
    // The list of the first size values of room; the room's last value is
    // always left for the pad, so a list takes at most room.size() - 1.
    explicit DigitList(std::span<std::int16_t> room, std::size_t size)
        : room_(room), size_(room.empty() ? 0 : std::min(size, room.size() - 1)) {}

    std::span<std::int16_t> values() const { return room_.first(size_); }
    std::size_t size() const { return size_; }

    // Appends a 0 when the count is odd.
    void PadToEven() {
        if (size_ % 2 == 1) room_[size_++] = 0;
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
// bound; kPassFailed when the list is empty, longer than kMostFolded, meets
// a sum beyond 16 bits, or the yield throws; nothing when the yield, asked
// once before each pair, said stop.
inline std::optional<std::int16_t> ReducePairs(DigitList& list, const Yield& yield) {
    if (list.size() == 0 || list.size() > kMostFolded) return kPassFailed;
    list.PadToEven();
    const std::size_t pairs = list.size() / 2;
    const bool ask = static_cast<bool>(yield);
    std::int16_t* const digits = list.values().data();
    for (std::size_t k = 0; k < pairs; ++k) {
        if (ask) {
            const Answer answer = Ask(yield);
            if (answer == Answer::Stop) return std::nullopt;
            if (answer == Answer::Threw) return kPassFailed;
        }
        const int sum = digits[2 * k] + digits[2 * k + 1];
        if (!std::in_range<std::int16_t>(sum)) return kPassFailed;
        digits[k] = static_cast<std::int16_t>(sum % 10);
    }
    list.resize(pairs);
    return static_cast<std::int16_t>(pairs - 1);
}

}  // namespace yuanfen
