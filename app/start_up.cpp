#include "app/start_up.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/held_words.h"
#include "app/platforms.h"
#include "box/escape.h"

namespace yuanfen {

namespace {

// The signals by which a library ends a program it cannot go on with: Qt's
// qFatal and GLib's g_error should they get past the handlers, and crashes.
constexpr int kFatalSignals[] = {SIGTRAP, SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr std::size_t kSignalCount = std::size(kFatalSignals);

// The program's lines for a start-up that fails, made beforehand: a signal
// handler may not allocate.
struct Lines {
    std::string unreachable;  // no platform could be opened
    // Each platform Qt may open: its name, and the lines for a window it
    // could not show, with a screen and without one.
    struct Platform {
        std::string name;
        std::string noWindow;
        std::string noScreen;
    };
    std::vector<Platform> platforms;
    std::string noWindowElsewhere;  // a platform Qt opened that is not in the list
    struct sigaction previousActions[kSignalCount] = {};
};
std::unique_ptr<Lines> lines;

// The platform Qt opened, or nullptr for none or one the program did not expect.
const Lines::Platform* OpenedPlatform() {
    const QString opened = QGuiApplication::platformName();
    for (const Lines::Platform& platform : lines->platforms) {
        if (opened == QLatin1String(platform.name.data(), qsizetype(platform.name.size()))) {
            return &platform;
        }
    }
    return nullptr;
}

// Which line fits, from the facts Qt gives: the platform it opened, if any,
// and whether that platform found a screen. Why is for the libraries to say.
const std::string& LineForFailure() {
    if (QGuiApplication::platformName().isEmpty()) return lines->unreachable;
    const Lines::Platform* opened = OpenedPlatform();
    if (!opened) return lines->noWindowElsewhere;
    return QGuiApplication::primaryScreen() ? opened->noWindow : opened->noScreen;
}

[[noreturn]] void Fail(const std::string& line, int status) {
    std::fflush(stderr);
    WriteFailure(line);
    // Qt may be half built; nothing of it may run on the way out.
    std::_Exit(status);
}

extern "C" void OnFatalSignal(int) {
    WriteFailure(LineForFailure());
    _exit(1);
}

// A library that gives up by calling exit() (Xlib and Qt's xcb plugin do,
// on a connection that breaks) ends start-up just as surely; after start-up
// it is still the one way here, since the program itself ends by ExitNow.
extern "C" void OnExit() {
    if (lines) {
        WriteFailure(LineForFailure());
    } else {
        WriteFailure(kLibraryGaveUpLine);
    }
}

void End() {
    if (!lines) return;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        sigaction(kFatalSignals[i], &lines->previousActions[i], nullptr);
    }
    ReleaseLibraryWords();
    lines.reset();
}

std::string Tail(std::string_view cli) {
    return "; for the command line, try: " + std::string(cli) + " 张三 李四\n";
}

}  // namespace

std::string CliBeside(std::string_view self) {
    const auto slash = self.rfind('/');
    return Escaped(slash == std::string_view::npos ? std::string_view()
                                                   : self.substr(0, slash + 1)) +
           "yuanfen-cli";
}

std::string NoDisplayLine(std::string_view cli) {
    return "yuanfen: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)" + Tail(cli);
}

std::string UnreachableLine(const std::vector<std::string>& tried, std::string_view cli) {
    std::string list;
    for (const std::string& platform : tried) list += (list.empty() ? "" : ", then ") + platform;
    return "yuanfen: cannot open a display" + (list.empty() ? "" : " (tried " + list + ")") +
           Tail(cli);
}

std::string NoWindowLine(const std::string& platform, std::string_view cli) {
    return "yuanfen: cannot open a window on " + platform + Tail(cli);
}

std::string TooFewOpenFilesLine(long limit, std::string_view cli) {
    return "yuanfen: cannot open a window with a limit of " + std::to_string(limit) +
           " open files (ulimit -n); it needs " + std::to_string(kFewestOpenFiles) + Tail(cli);
}

std::string UnknownArgumentLine(std::string_view argument) {
    return "yuanfen: unknown argument '" + Escaped(argument) +
           "'; the window takes only Qt's options (see yuanfen --help)\n";
}

StartUp::StartUp(int argc, char** argv) {
    const std::string cli = CliBeside(argc > 0 && argv[0] ? argv[0] : "yuanfen");
    const PlatformRequest request = ReadPlatformRequest(argc, argv);
    if (!NamesADisplay(request)) {
        const std::string line = NoDisplayLine(cli);
        std::fputs(line.c_str(), stderr);
        std::exit(1);
    }
    // A soft limit below the floor is raised as far as the hard one allows.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
                        files.rlim_cur < rlim_t(kFewestOpenFiles)) {
        const rlim_t wanted = rlim_t(kFewestOpenFiles);
        files.rlim_cur =
            files.rlim_max == RLIM_INFINITY || files.rlim_max > wanted ? wanted : files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur < wanted) {
            const std::string line = TooFewOpenFilesLine(long(files.rlim_cur), cli);
            std::fputs(line.c_str(), stderr);
            std::exit(1);
        }
    }

    lines = std::make_unique<Lines>();
    std::vector<std::string> tried;
    for (const std::string& platform : PlatformsToTry(request)) {
        const std::string described = DescribePlatform(platform, request);
        tried.push_back(described);
        lines->platforms.push_back({platform, NoWindowLine(described, cli),
                                    NoWindowLine(described + ", which has no screen", cli)});
    }
    lines->unreachable = UnreachableLine(tried, cli);
    lines->noWindowElsewhere = "yuanfen: cannot open a window" + Tail(cli);

    std::fflush(stderr);
    HoldLibraryWords(&LineForFailure);
    std::atexit(&OnExit);
    struct sigaction action = {};
    action.sa_handler = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        sigaction(kFatalSignals[i], &action, &lines->previousActions[i]);
    }
}

StartUp::~StartUp() { End(); }

void StartUp::Opened(int argc, char** argv) {
    // The class in WM_CLASS, and the Wayland app id that matches the window
    // to its desktop entry and icon.
    QGuiApplication::setApplicationName(QStringLiteral("yuanfen"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.yuanfen.Yuanfen"));
    characterType_.Restore();
    if (!lines) return;
    // Qt has taken its own options out of argv; the program has none left.
    if (argc > 1) Fail(UnknownArgumentLine(argv[1]), 2);
    if (!QGuiApplication::primaryScreen()) Fail(LineForFailure(), 1);
}

void StartUp::Shown(const QWidget& window) {
    if (!lines) return;
    if (!window.windowHandle() || !window.windowHandle()->handle()) Fail(LineForFailure(), 1);
    QTimer::singleShot(0, [] { End(); });
}

}  // namespace yuanfen
