/*
 * Makes one write or poll call on a Unix descriptor.
 */
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "cli/fd_io.h"

namespace yuanfen::cli {

long WriteSome(int fd, std::string_view text) { return ::write(fd, text.data(), text.size()); }

bool WaitReady(int fd, bool forWriting) {
    pollfd ready{fd, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    // An interrupted wait also returns true, though fd may not be ready.
    return ::poll(&ready, 1, -1) >= 0 || errno == EINTR;
}

}  // namespace yuanfen::cli
