#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "cli/fd_io.h"

namespace yuanfen::cli {

namespace {

// The console's own code page would garble UTF-8 bytes; a console takes
// UTF-16 through WriteConsoleW whatever its code page.
bool WriteConsole(HANDLE console, std::string_view text) {
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD wrote = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(wide.size() - done),
                           &wrote, nullptr) ||
            wrote == 0)
            return false;
        done += wrote;
    }
    return true;
}

}  // namespace

long WriteSome(int fd, std::string_view text) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (text.size() <= INT_MAX && GetConsoleMode(handle, &mode)) {
        if (WriteConsole(handle, text)) return static_cast<long>(text.size());
        errno = EIO;
        return -1;
    }
    return _write(fd, text.data(),
                  static_cast<unsigned>(std::min<std::size_t>(text.size(), INT_MAX)));
}

// The C runtime's descriptors never block half-way, so EAGAIN does not come.
bool WaitReady(int, bool) { return false; }

}  // namespace yuanfen::cli
