// Reads a file descriptor line by line without ever holding more than one
// capped line: a longer line is skipped to its end and reported, so no input,
// however long its lines, can make memory grow. Lines are handed out as views
// into the read buffer, which keeps spare bytes past its end so that a parser
// reading ahead in blocks may run over a line's end.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace yuanfen::cli {

inline constexpr std::size_t kMaxLineBytes = 1024 * 1024;

class LineReader {
  public:
    explicit LineReader(int fd, std::size_t maxBytes = kMaxLineBytes);

    enum class Status { Line, TooLong, End, Failed };

    // The next line without its line feed (a trailing CR is kept for the JSON
    // parser to skip as blank), valid until the next call; TooLong leaves line
    // empty. Input that is not ready yet is waited for; Failed means a read
    // failed, with the reason in Error().
    Status Next(std::string_view& line);

    // Whether the next call to Next will have to read, and so may wait.
    bool NeedsRead() const;

    // The errno of the failed read.
    int Error() const { return error_; }

  private:
    // Reads more after end_; false at the end of the input or on a failure.
    bool Fill();

    int fd_;
    std::size_t maxBytes_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    mutable const char* newline_ = nullptr;  // the next line feed, if NeedsRead found it
    int error_ = 0;
};

}  // namespace yuanfen::cli
