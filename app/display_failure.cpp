#include "app/display_failure.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <utility>

namespace yuanfen {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// One platform Qt tried, as the user knows it.
std::string Describe(const std::string& platform, bool installed) {
    if (!installed) return "the platform \"" + platform + "\", which is not installed";
    if (platform.rfind("wayland", 0) == 0) {
        const std::string socket = Variable("WAYLAND_DISPLAY");
        return "the Wayland display \"" + (socket.empty() ? std::string("wayland-0") : socket) +
               "\"";
    }
    if (platform == "xcb") {
        const std::string display = Variable("DISPLAY");
        return display.empty() ? std::string("X11 with DISPLAY unset")
                               : "the X11 display \"" + display + "\"";
    }
    return "the platform \"" + platform + "\"";
}

// What the watch holds back. Qt takes its message handler as a plain
// function, so the one live watch is reached through this pointer.
struct Held {
    std::string cli;
    struct Message {
        QtMsgType type;
        std::string category;
        QString text;
    };
    std::vector<Message> messages;
    QtMessageHandler previous = nullptr;
    // The libraries under Qt (libwayland among them) write to stderr
    // themselves; while Qt tries, stderr goes to this memory file instead.
    int stderrCopy = -1;
    int captured = -1;
};
std::unique_ptr<Held> held;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        held->messages.push_back({type, context.category ? context.category : "default", message});
        return;
    }
    std::vector<std::string> texts;
    for (const auto& message : held->messages) texts.push_back(message.text.toStdString());
    const std::string line = UnreachableLine(texts, held->cli);
    const int out = held->stderrCopy >= 0 ? held->stderrCopy : STDERR_FILENO;
    [[maybe_unused]] const ssize_t written = write(out, line.data(), line.size());
    // Qt is half built here; nothing of it may run on the way out.
    std::_Exit(1);
}

}  // namespace

std::string CliBeside(std::string_view self) {
    const auto slash = self.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view()
                                                       : self.substr(0, slash + 1)) +
           "yuanfen-cli";
}

bool NamesADisplay() {
    return !Variable("DISPLAY").empty() || !Variable("WAYLAND_DISPLAY").empty() ||
           !Variable("QT_QPA_PLATFORM").empty();
}

std::string NoDisplayLine(std::string_view cli) {
    return "yuanfen: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
           "for the command line, try: " +
           std::string(cli) + " 张三 李四\n";
}

std::string UnreachableLine(const std::vector<std::string>& messages, std::string_view cli) {
    static const std::regex kTried(R"re(Could not (load|find) the Qt platform plugin "([^"]+)")re");
    std::string tried;
    for (const std::string& message : messages) {
        std::smatch match;
        if (!std::regex_search(message, match, kTried)) continue;
        tried += (tried.empty() ? "" : ", then ") + Describe(match[2], match[1] == "load");
    }
    return "yuanfen: cannot open a display" + (tried.empty() ? "" : " (tried " + tried + ")") +
           "; for the command line, try: " + std::string(cli) + " 张三 李四\n";
}

DisplayFailureWatch::DisplayFailureWatch(std::string cli) {
    held = std::make_unique<Held>(Held{std::move(cli), {}, nullptr, -1, -1});
    std::fflush(stderr);
    held->captured = memfd_create("yuanfen-start-up", MFD_CLOEXEC);
    if (held->captured >= 0) {
        held->stderrCopy = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (held->stderrCopy < 0 || dup2(held->captured, STDERR_FILENO) < 0) {
            close(held->captured);
            held->captured = -1;
        }
    }
    held->previous = qInstallMessageHandler(&Hold);
}

DisplayFailureWatch::~DisplayFailureWatch() {
    qInstallMessageHandler(held->previous);
    const std::unique_ptr<Held> done = std::move(held);
    if (done->captured >= 0) {
        std::fflush(stderr);
        dup2(done->stderrCopy, STDERR_FILENO);
        // What the libraries wrote goes where it was meant to, in one piece.
        char buffer[4096];
        lseek(done->captured, 0, SEEK_SET);
        for (ssize_t n; (n = read(done->captured, buffer, sizeof buffer)) > 0;) {
            [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, buffer, n);
        }
        close(done->captured);
    }
    if (done->stderrCopy >= 0) close(done->stderrCopy);
    // What Qt said on a good start still reaches the log it was meant for.
    for (const auto& [type, category, text] : done->messages) {
        const QMessageLogger log(nullptr, 0, nullptr, category.c_str());
        switch (type) {
            case QtDebugMsg:
                log.debug("%s", qUtf8Printable(text));
                break;
            case QtInfoMsg:
                log.info("%s", qUtf8Printable(text));
                break;
            case QtWarningMsg:
                log.warning("%s", qUtf8Printable(text));
                break;
            default:
                log.critical("%s", qUtf8Printable(text));
                break;
        }
    }
}

}  // namespace yuanfen
