// What both fuzz targets share: the way a broken promise ends the run (an
// abort, so that libFuzzer keeps the input).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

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
