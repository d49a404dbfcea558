// Signed 16-bit arithmetic in which an overflow is a failure instead of a
// wrap-around: the fold's digit list and its indexes are 16-bit, and running
// past that range must end the calculation, not corrupt it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace yuanfen::int16 {

// a + b, or nothing when the sum leaves the 16-bit range.
inline std::optional<std::int16_t> Add(std::int16_t a, std::int16_t b) {
    std::int16_t r;
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}

// a - b, or nothing when the difference leaves the 16-bit range.
inline std::optional<std::int16_t> Sub(std::int16_t a, std::int16_t b) {
    std::int16_t r;
    if (__builtin_sub_overflow(a, b, &r)) return std::nullopt;
    return r;
}

// a * b, or nothing when the product leaves the 16-bit range.
inline std::optional<std::int16_t> Mul(std::int16_t a, std::int16_t b) {
    std::int16_t r;
    if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
    return r;
}

// n as a 16-bit value, or nothing when it does not fit.
template <typename T>
std::optional<std::int16_t> Narrow(T n) {
    if (!std::in_range<std::int16_t>(n)) return std::nullopt;
    return static_cast<std::int16_t>(n);
}

}  // namespace yuanfen::int16
