// The table of every UTF-16 code unit that ToUpper and CharCode read, decoded
// from generated source while compiling (tables.cpp): each unit's uppercase
// mapping and its code, side by side.
#pragma once

#include <array>
#include <cstdint>

namespace yuanfen::tables {

struct Unit {
    char16_t upper;     // its simple uppercase mapping
    std::int16_t code;  // its code page 936 code
};

extern const std::array<Unit, 0x10000> kUnits;

}  // namespace yuanfen::tables
