// Reads a stream line by line without ever holding more than one capped line:
// a longer line is skipped to its end and reported, so no input, however long
// its lines, can make memory grow.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace yuanfen::cli {

inline constexpr std::size_t kMaxLineBytes = 1024 * 1024;

class LineReader {
  public:
    explicit LineReader(std::FILE* in, std::size_t maxBytes = kMaxLineBytes);

    enum class Status { Line, TooLong, End };

    // The next line without its line feed (a trailing CR is kept for the JSON
    // parser to skip as blank); TooLong leaves line empty.
    Status Next(std::string& line);

  private:
    bool Fill();

    std::FILE* in_;
    std::size_t maxBytes_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace yuanfen::cli
