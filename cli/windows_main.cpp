// yuanfen-cli's entry on Windows. main would get its arguments in the ANSI
// code page, which cannot hold most names, so this is wmain, and the UTF-16
// arguments become UTF-8 here. The standard streams are switched to binary:
// in text mode every LF would go out as CR LF, and a 0x1A byte would end the
// input.
#include <fcntl.h>
#include <io.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/program.h"

namespace {

// Each code unit as UTF-8, a surrogate pair as the one character it makes. A
// lone surrogate is kept as the three bytes it would take (as WTF-8 writes
// it), which are not UTF-8, so that the name is refused as an ill-formed one
// is on Linux.
std::string ToUtf8Bytes(std::wstring_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | c >> 6);
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | c >> 12);
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | c >> 18);
            bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    for (const int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
    std::vector<std::string> utf8;
    for (int i = 1; i < argc; ++i) utf8.push_back(ToUtf8Bytes(argv[i]));
    const std::vector<std::string_view> args(utf8.begin(), utf8.end());
    return yuanfen::cli::RunProgram(args);
}
