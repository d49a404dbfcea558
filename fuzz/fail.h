// Ends a fuzz run on a broken promise, saying which one; the abort makes
// libFuzzer keep the input that broke it.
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
