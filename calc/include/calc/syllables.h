// The built-in syllable table: every toneless pinyin syllable with the first
// code page 936 code of the GB2312 level-1 run it covers, in ascending order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace yuanfen {

struct Syllable {
    std::string_view syllable;  // lower-case ASCII; ü is written v or u
    std::int16_t start;
};

inline constexpr std::size_t kSyllableCount = 396;

// The lowest and highest codes that have a syllable.
inline constexpr std::int16_t kFirstConvertibleCode = -20319;  // 啊
inline constexpr std::int16_t kLastConvertibleCode = -10247;   // 座

// All syllables, ascending by start code.
std::span<const Syllable, kSyllableCount> Syllables();

}  // namespace yuanfen
