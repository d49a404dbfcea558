// What both fuzz targets share: the built-in table, and the way a broken
// promise ends the run (an abort, so that libFuzzer keeps the input).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "calc/pinyin.h"

[[noreturn]] __attribute__((format(printf, 2, 3))) inline void Fail(const char* target,
                                                                    const char* format, ...) {
    std::fprintf(stderr, "%s: ", target);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::abort();
}

// The built-in syllable table, built once for the whole run.
inline const yuanfen::PinYinTable& BuiltInTable(const char* target) {
    static const yuanfen::PinYinTable table = [target] {
        yuanfen::PinYinTable built;
        if (!yuanfen::InitPinYinTable(built))
            Fail(target, "the built-in syllable table failed to build");
        return built;
    }();
    return table;
}
