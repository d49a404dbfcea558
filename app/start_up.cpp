#include "app/start_up.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "app/platforms.h"

namespace yuanfen {

namespace {

// The signals by which a library ends a program it cannot go on with:
// GLib's g_error (SIGTRAP), Qt's qFatal (SIGABRT), and plain crashes.
constexpr int kFatalSignals[] = {SIGTRAP, SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr std::size_t kSignalCount = std::size(kFatalSignals);

// What start-up holds while it runs. A signal handler and Qt's message
// handler are plain functions, so they reach it through this pointer; every
// line is made beforehand, because a handler may not allocate.
struct Held {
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
    int realStderr = -1;
    int captured = -1;
    QtMessageHandler previousHandler = nullptr;
    struct sigaction previousActions[kSignalCount] = {};
};
std::unique_ptr<Held> held;

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Copies what the libraries wrote, as it was written, to fd.
void WriteHeld(int fd) {
    if (held->captured < 0) return;
    char buffer[4096];
    off_t offset = 0;
    for (ssize_t n; (n = pread(held->captured, buffer, sizeof buffer, offset)) > 0; offset += n) {
        WriteAll(fd, buffer, static_cast<std::size_t>(n));
    }
}

// The line, then what the libraries wrote; safe inside a signal handler.
void WriteFailure(const std::string& line) {
    const int out = held->realStderr >= 0 ? held->realStderr : STDERR_FILENO;
    WriteAll(out, line.data(), line.size());
    WriteHeld(out);
}

[[noreturn]] void Fail(const std::string& line, int status) {
    std::fflush(stderr);
    WriteFailure(line);
    // Qt may be half built; nothing of it may run on the way out.
    std::_Exit(status);
}

// The platform Qt opened, or nullptr for none or one the program did not expect.
const Held::Platform* OpenedPlatform() {
    const QString opened = QGuiApplication::platformName();
    for (const Held::Platform& platform : held->platforms) {
        if (opened == QLatin1String(platform.name.data(), qsizetype(platform.name.size()))) {
            return &platform;
        }
    }
    return nullptr;
}

// Which line fits, from the facts Qt gives: the platform it opened, if any,
// and whether that platform found a screen.
const std::string& LineForFailure() {
    if (QGuiApplication::platformName().isEmpty()) return held->unreachable;
    const Held::Platform* opened = OpenedPlatform();
    if (!opened) return held->noWindowElsewhere;
    return QGuiApplication::primaryScreen() ? opened->noWindow : opened->noScreen;
}

extern "C" void OnFatalSignal(int) {
    WriteFailure(LineForFailure());
    _exit(1);
}

// A library that gives up by calling exit() (Xlib and Qt's xcb plugin do,
// on a connection that breaks) ends start-up just as surely.
extern "C" void OnExitDuringStartUp() {
    if (held) WriteFailure(LineForFailure());
}

// Qt's messages go where the libraries' go, in the order they come. A fatal
// one is written and returned from; Qt then aborts, and OnFatalSignal ends it.
void Forward(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray text = (qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit();
    WriteAll(STDERR_FILENO, text.constData(), static_cast<std::size_t>(text.size()));
}

void Capture() {
    std::fflush(stderr);
    held->captured = memfd_create("yuanfen-start-up", MFD_CLOEXEC);
    if (held->captured < 0) return;
    held->realStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (held->realStderr < 0 || dup2(held->captured, STDERR_FILENO) < 0) {
        // Out of descriptors already: the libraries write straight to stderr.
        if (held->realStderr >= 0) close(held->realStderr);
        close(held->captured);
        held->realStderr = held->captured = -1;
    }
}

void Release() {
    std::fflush(stderr);
    if (held->captured < 0) return;
    dup2(held->realStderr, STDERR_FILENO);
    WriteHeld(STDERR_FILENO);
    close(held->captured);
    close(held->realStderr);
}

void End() {
    if (!held) return;
    qInstallMessageHandler(held->previousHandler);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        sigaction(kFatalSignals[i], &held->previousActions[i], nullptr);
    }
    Release();
    held.reset();
}

std::string Tail(std::string_view cli) {
    return "; for the command line, try: " + std::string(cli) + " 张三 李四\n";
}

}  // namespace

std::string CliBeside(std::string_view self) {
    const auto slash = self.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view()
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

std::string UnknownArgumentLine(std::string_view argument) {
    return "yuanfen: unknown argument '" + std::string(argument) +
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

    held = std::make_unique<Held>();
    std::vector<std::string> tried;
    for (const std::string& platform : PlatformsToTry(request)) {
        tried.push_back(DescribeFailedPlatform(platform, request));
        const std::string described = DescribePlatform(platform, request);
        held->platforms.push_back({platform, NoWindowLine(described, cli),
                                   NoWindowLine(described + ", which has no screen", cli)});
    }
    held->unreachable = UnreachableLine(tried, cli);
    held->noWindowElsewhere = "yuanfen: cannot open a window" + Tail(cli);

    Capture();
    std::atexit(&OnExitDuringStartUp);
    held->previousHandler = qInstallMessageHandler(&Forward);
    struct sigaction action = {};
    action.sa_handler = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        sigaction(kFatalSignals[i], &action, &held->previousActions[i]);
    }
}

StartUp::~StartUp() { End(); }

void StartUp::Opened(int argc, char** argv) {
    // The class in WM_CLASS, and the Wayland app id that matches the window
    // to its desktop entry and icon.
    QGuiApplication::setApplicationName(QStringLiteral("yuanfen"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.yuanfen.Yuanfen"));
    characterType_.Restore();
    if (!held) return;
    // Qt has taken its own options out of argv; the program has none left.
    if (argc > 1) Fail(UnknownArgumentLine(argv[1]), 2);
    if (!QGuiApplication::primaryScreen()) Fail(LineForFailure(), 1);
}

void StartUp::Shown(const QWidget& window) {
    if (!held) return;
    if (!window.windowHandle() || !window.windowHandle()->handle()) Fail(LineForFailure(), 1);
    QTimer::singleShot(0, [] { End(); });
}

}  // namespace yuanfen
