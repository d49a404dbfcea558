// Reads a file descriptor line by line without ever holding more than one
// capped line: a longer line is skipped to its end and reported, so no input,
// however long its lines, can make memory grow. Lines are handed out as views
// into the read buffer, each followed by kLinePadding bytes that may be read,
// so that a parser reading ahead in blocks can parse a line where it lies.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace yuanfen::cli {

// The longest line, its line ending not counted.
inline constexpr std::size_t kMaxLineBytes = 1024 * 1024;

inline constexpr std::size_t kLinePadding = 64;

class LineReader {
  public:
    explicit LineReader(int fd, std::size_t maxBytes = kMaxLineBytes);

    enum class Status { Line, TooLong, End, Failed };

    // The next line without its line ending (LF, or CR LF), valid until the
    // next call; TooLong leaves line empty. Input that is not ready yet is
    // waited for; Failed means a read failed, with the reason in Error().
    Status Next(std::string_view& line);

    // Whether the next call to Next will have to read, and so may wait.
    bool NeedsRead();

    // The errno of the failed read.
    int Error() const { return error_; }

  private:
    // Reads more after end_; false at the end of the input or on a failure.
    bool Fill();
    // The line from begin_ to the line feed at newline, or to end_ without one.
    Status Take(std::size_t newline, std::string_view& line);

    int fd_;
    std::size_t maxBytes_;
    std::vector<char> buffer_;   // kLinePadding bytes at its end are never read into
    std::size_t begin_ = 0;      // where the next line starts
    std::size_t end_ = 0;        // where what has been read ends
    std::size_t scanned_ = 0;    // no line feed between begin_ and here
    bool newlineFound_ = false;  // and here is one, found by NeedsRead
    bool skipping_ = false;      // dropping a line that is too long, up to its end
    bool atEnd_ = false;
    int error_ = 0;
};

}  // namespace yuanfen::cli
