// The page's way into the core: plain C functions, since those are what a
// WebAssembly module exports. Names go in as UTF-16 code units, which is how
// a page's strings hold them, lone surrogates and all, so nothing is
// converted on the way; the box comes out as addresses in the module's
// memory, which the glue reads as eight 32-bit words (web/worker.js).
#pragma once

#include <cstdint>

extern "C" {

// The box to show: each text as the address of its first code unit and its
// length in code units.
struct yuanfen_box {
    const char16_t* text;
    std::uint32_t text_size;
    const char16_t* title;
    std::uint32_t title_size;
    const char16_t* icon_spoken;  // 信息, 警告 or 错误
    std::uint32_t icon_spoken_size;
    const char* icon;  // "information", "warning" or "critical"
    std::uint32_t icon_size;
};

// Room for size code units, to be filled with the boy's name followed by the
// girl's; valid until the next call.
char16_t* yuanfen_names(std::uint32_t size);

// The box for the names in the room, the boy's being its first boy_size
// units; null when nothing is shown. Valid until the next call.
const yuanfen_box* yuanfen_calculate(std::uint32_t boy_size);
}
