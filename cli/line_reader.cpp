#include "cli/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace yuanfen::cli {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

LineReader::LineReader(int fd, std::size_t maxBytes)
    : fd_(fd), maxBytes_(maxBytes), buffer_(kChunk) {}

bool LineReader::NeedsRead() const {
    if (atEnd_) return false;
    // Kept for Next, which would look for the same line feed.
    newline_ = static_cast<const char*>(std::memchr(buffer_.data() + begin_, '\n', end_ - begin_));
    return newline_ == nullptr;
}

bool LineReader::Fill() {
    if (atEnd_) return false;
    const std::size_t room = buffer_.size();
    if (begin_ > 0) {
        // Keep the unfinished line, at the front.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == room) {
        // A line longer than the buffer but within the cap: room for one chunk more.
        buffer_.resize(std::min(room * 2, maxBytes_ + kChunk));
    }
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            atEnd_ = true;
            return false;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Non-blocking input with nothing there yet: wait for it, since
            // it is no end of the input.
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
        }
        error_ = errno;
        atEnd_ = true;
        return false;
    }
}

LineReader::Status LineReader::Next(std::string_view& line) {
    line = {};
    bool tooLong = false;
    std::size_t scanned = begin_;  // no line feed before here
    for (;;) {
        const char* first = buffer_.data() + begin_;
        const char* from = buffer_.data() + scanned;
        const auto* newline =
            newline_ != nullptr ? newline_
                                : static_cast<const char*>(std::memchr(from, '\n', end_ - scanned));
        newline_ = nullptr;
        if (newline != nullptr) {
            const auto taken = static_cast<std::size_t>(newline - first);
            begin_ += taken + 1;
            if (tooLong || taken > maxBytes_) return Status::TooLong;
            line = std::string_view(first, taken);
            return Status::Line;
        }
        const std::size_t held = end_ - begin_;
        if (tooLong || held > maxBytes_) {
            // Past the cap: drop what is held and look for the line's end only.
            tooLong = true;
            begin_ = end_ = 0;
        }
        scanned = end_ - begin_;
        const bool readAny = tooLong || held > 0;
        if (!Fill()) {
            if (error_ != 0) return Status::Failed;
            if (!readAny) return Status::End;
            const std::size_t taken = end_ - begin_;
            line = std::string_view(buffer_.data() + begin_, taken);
            begin_ = end_;
            if (tooLong || taken > maxBytes_) {
                line = {};
                return Status::TooLong;
            }
            return Status::Line;
        }
        scanned += begin_;
    }
}

}  // namespace yuanfen::cli
