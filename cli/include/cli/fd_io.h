// Writing a file descriptor and waiting on one: where the platforms differ
// under the command line (poll on Unix; a console on Windows takes UTF-16).
#pragma once

#include <string_view>

namespace yuanfen::cli {

// Writes a first part of text to fd: the bytes written, or -1 with errno set.
// text holds whole UTF-8 sequences, so a console may be given it whole.
long WriteSome(int fd, std::string_view text);

// Waits until fd, which said EAGAIN, can be read (or written); false when the
// wait itself failed.
bool WaitReady(int fd, bool forWriting);

}  // namespace yuanfen::cli
