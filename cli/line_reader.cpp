#include "cli/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/fd_io.h"

namespace yuanfen::cli {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

LineReader::LineReader(int fd, std::size_t maxBytes)
    : fd_(fd), maxBytes_(maxBytes), buffer_(kChunk + kLinePadding) {}

bool LineReader::NeedsRead() {
    if (atEnd_) return false;
    // Remembered for Next, which would look for the same line feed.
    const auto* newline =
        static_cast<const char*>(std::memchr(buffer_.data() + scanned_, '\n', end_ - scanned_));
    if (newline == nullptr) {
        scanned_ = end_;
        return true;
    }
    scanned_ = static_cast<std::size_t>(newline - buffer_.data());
    newlineFound_ = true;
    return false;
}

bool LineReader::Fill() {
    if (atEnd_) return false;
    if (begin_ > 0) {
        // Keep the unfinished line, at the front.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        scanned_ -= begin_;
        begin_ = 0;
    }
    const std::size_t readable = buffer_.size() - kLinePadding;
    if (end_ == readable) {
        // A line longer than the buffer but within the cap: space for one chunk more.
        buffer_.resize(std::min(readable * 2, maxBytes_ + 1 + kChunk) + kLinePadding);
    }
    for (;;) {
        const ssize_t got =
            ::read(fd_, buffer_.data() + end_, buffer_.size() - kLinePadding - end_);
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
            if (WaitReady(fd_, false)) continue;
        }
        error_ = errno;
        atEnd_ = true;
        return false;
    }
}

LineReader::Status LineReader::Take(std::size_t newline, std::string_view& line) {
    const bool lineFeed = newline < end_;
    char* first = buffer_.data() + begin_;
    std::size_t length = newline - begin_;
    if (lineFeed && length > 0 && first[length - 1] == '\r') --length;
    // The last line too is followed by a line end, as every other is.
    if (!lineFeed) buffer_[end_] = '\n';
    begin_ = scanned_ = lineFeed ? newline + 1 : newline;
    newlineFound_ = false;
    if (skipping_ || length > maxBytes_) {
        skipping_ = false;
        return Status::TooLong;
    }
    line = std::string_view(first, length);
    return Status::Line;
}

LineReader::Status LineReader::Next(std::string_view& line) {
    line = {};
    for (;;) {
        if (newlineFound_) return Take(scanned_, line);
        const auto* newline =
            static_cast<const char*>(std::memchr(buffer_.data() + scanned_, '\n', end_ - scanned_));
        if (newline != nullptr)
            return Take(static_cast<std::size_t>(newline - buffer_.data()), line);
        scanned_ = end_;
        // Past the cap even if a CR comes last: drop what is held, and look
        // for the line's end only.
        if (end_ - begin_ > maxBytes_ + 1) skipping_ = true;
        if (skipping_) begin_ = scanned_ = end_ = 0;
        if (!Fill()) {
            if (error_ != 0) return Status::Failed;
            if (!skipping_ && begin_ == end_) return Status::End;
            return Take(end_, line);
        }
    }
}

}  // namespace yuanfen::cli
