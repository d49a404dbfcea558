// Signed 16-bit arithmetic in which an overflow is a failure instead of a
// wrap-around: the fold's digit list and its indexes are 16-bit, and running
// past that range must end the calculation, not corrupt it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace yuanfen::int16 {

// n as a 16-bit value, or nothing when it does not fit.
template <typename T>
std::optional<std::int16_t> Narrow(T n) {
    if (!std::in_range<std::int16_t>(n)) return std::nullopt;
    return static_cast<std::int16_t>(n);
}

// a + b, or nothing when the sum leaves the 16-bit range.
inline std::optional<std::int16_t> Add(std::int16_t a, std::int16_t b) { return Narrow(a + b); }

}  // namespace yuanfen::int16
