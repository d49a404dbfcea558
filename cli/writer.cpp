/*
 * Gathers text in memory and writes it to a descriptor once 64 KiB is pending, or sooner on Flush;
 * the first failure is final.
 */
#include "cli/writer.h"

#include <cerrno>

#include "cli/fd_io.h"

namespace yuanfen::cli {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

Writer::Writer(int fd) : fd_(fd) { pending_.reserve(kBlock * 2); }

bool Writer::Write(std::string_view text) {
    if (failed_) return false;
    pending_.append(text);
    // True may mean the text is only held: 65,535 pending bytes wait, 65,536 go out.
    return pending_.size() < kBlock || Flush();
}

bool Writer::Flush() {
    std::size_t done = 0;
    while (!failed_ && done < pending_.size()) {
        const long wrote = WriteSome(fd_, std::string_view(pending_).substr(done));
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking output that is full for now: wait for room.
            if (!WaitReady(fd_, true)) failed_ = true;
        } else if (wrote == 0 || errno != EINTR) {
            // EINTR skips this and retries from done; a write of zero bytes fails, since repeating
            // it could loop forever.
            failed_ = true;
        }
    }
    pending_.clear();
    return !failed_;
}

}  // namespace yuanfen::cli
