// Writes the batch's output to a file descriptor in large blocks, and notices
// the first failed write at once, so that a full disk or a reader gone away
// ends the run instead of leaving it to read input no one will see answered.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yuanfen::cli {

class Writer {
  public:
    explicit Writer(int fd);

    // Queues text; false once any write has failed.
    bool Write(std::string_view text);

    // Writes out all that is queued; false once any write has failed.
    bool Flush();

  private:
    int fd_;
    std::string pending_;
    bool failed_ = false;
};

}  // namespace yuanfen::cli
