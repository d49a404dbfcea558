/*
 * Flushes stdio by hand, since _Exit skips that along with atexit handlers and destructors.
 */
#include "app/exit_now.h"

#include <cstdio>
#include <cstdlib>

namespace yuanfen {

void ExitNow(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace yuanfen
