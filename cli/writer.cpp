/*
 * Gathers text in memory and writes it to a descriptor in large blocks. Less than 64 KiB stays
 * pending until Flush, so a true from Write does not mean the text is out. After a failure, both
 * methods keep returning false.
 */
#include "cli/writer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace yuanfen::cli {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

Writer::Writer(int fd) : fd_(fd) { pending_.reserve(kBlock * 2); }

bool Writer::Write(std::string_view text) {
    if (failed_) return false;
    pending_.append(text);
    return pending_.size() < kBlock || Flush();
}

bool Writer::Flush() {
    std::size_t done = 0;
    while (!failed_ && done < pending_.size()) {
        const ssize_t wrote = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking output that is full for now: wait for room.
            pollfd ready{fd_, POLLOUT, 0};
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR) failed_ = true;
        } else if (wrote == 0 || errno != EINTR) {
            // EINTR skips this, and the loop retries from done.
            failed_ = true;
        }
    }
    // Unsent bytes are dropped on failure too.
    pending_.clear();
    return !failed_;
}

}  // namespace yuanfen::cli
