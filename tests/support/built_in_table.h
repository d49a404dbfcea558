// The built-in syllable table, built once for a whole test program.
#pragma once

#include "calc/pinyin.h"

namespace yuanfen {

inline const PinYinTable& BuiltIn() {
    static const PinYinTable table = [] {
        PinYinTable built;
        InitPinYinTable(built);
        return built;
    }();
    return table;
}

}  // namespace yuanfen
