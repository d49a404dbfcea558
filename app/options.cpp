/*
 * Scans the arguments for a help or version request, prints the answer to stdout and hands back an
 * exit status, which main returns at once. The help text names yuanfen-cli by the path CliBeside
 * derives from argv[0], so its example can be run as printed.
 */
#include "app/options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/start_up.h"

namespace yuanfen {

namespace {

std::string Help(std::string_view cli) {
    return "Usage: yuanfen [QT-OPTION...]\n"
           "\n"
           "Opens the fate-index window (缘分测试): type a boy's and a girl's name,\n"
           "press Enter, and a box shows their fate index and its verdict.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "It also takes Qt's standard options, among them:\n"
           "  -platform NAME        the Qt platform: xcb (X11), wayland, offscreen...\n"
           "  -display DISPLAY      the X11 display to open, instead of DISPLAY\n"
           "  -style STYLE          the widget style, such as Fusion\n"
           "  -reverse              lay the window out from right to left\n"
           "  -qwindowgeometry GEOMETRY, -qwindowtitle TITLE\n"
           "                        the window's place, and its title\n"
           "See \"Command Line Options\" in the QGuiApplication and QApplication\n"
           "documentation for all of them.\n"
           "\n"
           "The same answers for scripts and terminals come from the command line:\n"
           "  " +
           std::string(cli) +
           " 张三 李四\n"
           "(yuanfen-cli --help for its options).\n";
}

// Prints text to stdout; a failed write is said on stderr and gives status 1.
int Print(const std::string& text) {
    // Cleared first so that an older error is not reported; if the failing call sets none, EIO
    // stands in.
    errno = 0;
    // stdout is buffered, so a full disk or closed pipe may show only at the flush.
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "yuanfen: cannot write to standard output: %s\n",
                 std::strerror(errno ? errno : EIO));
    return 1;
}

}  // namespace

std::optional<int> AnswerOwnOptions(int argc, char** argv) {
    // The first match wins: "--version --help" prints the version. Other arguments are passed over
    // here and left for Qt.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            return Print(Help(CliBeside(argv[0])));
        }
        if (arg == "--version") {
            // Adjacent literals are joined at compile time, so YUANFEN_VERSION must be a quoted
            // string.
            return Print("yuanfen " YUANFEN_VERSION "\n");
        }
    }
    return std::nullopt;
}

}  // namespace yuanfen
