/*
 * Gathers what steers Qt's choice of platform into one PlatformRequest, then answers questions
 * from that snapshot: which platforms will be tried, whether anything names a display, and how to
 * describe each one. ReadPlatformRequest comes first, since the other public functions take their
 * options and variables from its result. The descriptions of failures also look at the file
 * system, for plugin files, sockets and the X authority file, when they are made. StartUp asks for
 * all of them before QApplication exists, so nothing here may need a running Qt application.
 */
#include "app/platforms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace yuanfen {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Keeps unset apart from set but empty: PlatformsToTry lists Wayland even for an empty
// WAYLAND_DISPLAY, while NamesADisplay counts an empty value as no display.
std::optional<std::string> OptionalVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Empty parts are dropped, so "wayland;;xcb" gives two. After the last part end is text.size(),
// and start moves one past it, which ends the loop.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// stat follows symbolic links, so a link to a plugin or socket counts. A path that cannot be
// examined counts as absent.
bool Exists(const std::string& path, mode_t type) {
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// The file Qt's plugin for a platform comes in.
std::string PluginFile(const std::string& platform) {
    return platform == "wayland" ? "libqwayland-generic.so" : "libq" + platform + ".so";
}

bool PluginInstalled(const std::string& platform, const PlatformRequest& request) {
    return std::any_of(
        request.pluginDirs.begin(), request.pluginDirs.end(),
        [&](const std::string& dir) { return Exists(dir + "/" + PluginFile(platform), S_IFREG); });
}

// Never empty, which lets DescribeFailedPlatform look at the first character without a check.
std::string WaylandSocketName(const PlatformRequest& request) {
    return request.waylandDisplay && !request.waylandDisplay->empty() ? *request.waylandDisplay
                                                                      : "wayland-0";
}

std::string X11Display(const PlatformRequest& request) {
    if (!request.displayOption.empty()) return request.displayOption;
    return request.display.value_or("");
}

// The display number of a display on this machine (":0", "unix:1.0"), or -1.
int LocalDisplayNumber(std::string_view display) {
    // Four characters go, not five: the colon stays for the next test, so "unix:1.0" becomes
    // ":1.0" and ends as 1. A host in front, as in "host:0", gives -1.
    if (display.substr(0, 5) == "unix:") display.remove_prefix(4);
    if (display.empty() || display[0] != ':') return -1;
    display.remove_prefix(1);
    const std::size_t digits = display.find_first_not_of("0123456789");
    const std::string_view number = display.substr(0, digits);
    // At most six digits, so std::stoi cannot overflow and throw.
    if (number.empty() || number.size() > 6) return -1;
    if (digits != std::string_view::npos && display[digits] != '.') return -1;
    return std::stoi(std::string(number));
}

// A local X server listens on a socket file, an abstract socket, or both.
bool XServerListens(int number, const std::string& socketDir) {
    const std::string path = socketDir + "/X" + std::to_string(number);
    if (Exists(path, S_IFSOCK)) return true;
    std::ifstream sockets("/proc/net/unix");
    // The kernel lists the path last on each line and shows an abstract name with a leading "@".
    // Matching the line's end, with the space before the "@", compares the whole name, so display
    // 1 is not found in a line for X11.
    const std::string abstract = " @" + path;
    for (std::string line; std::getline(sockets, line);) {
        if (line.size() >= abstract.size() &&
            line.compare(line.size() - abstract.size(), abstract.size(), abstract) == 0) {
            return true;
        }
    }
    return false;
}

std::string ExecutableDir() {
    char path[4096];
    // readlink adds no terminating null, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/'));
}

}  // namespace

PlatformRequest ReadPlatformRequest(int argc, char** argv) {
    PlatformRequest request;
    std::string pluginPath = Variable("QT_QPA_PLATFORM_PLUGIN_PATH");
    // As Qt reads them: "-name value", or "--name value".
    for (int i = 1; i + 1 < argc; ++i) {
        // An option in last place has no value and is not read. A value is skipped once taken, so
        // it is not mistaken for an option, and a repeated option keeps its last value.
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg.substr(0, 2) == "--") arg.remove_prefix(1);
        if (arg == "-platform") {
            request.platformOption = argv[++i];
        } else if (arg == "-display") {
            request.displayOption = argv[++i];
        } else if (arg == "-platformpluginpath") {
            pluginPath = argv[++i];
        }
    }
    request.qpaPlatform = Variable("QT_QPA_PLATFORM");
    request.display = OptionalVariable("DISPLAY");
    request.waylandDisplay = OptionalVariable("WAYLAND_DISPLAY");
    request.runtimeDir = Variable("XDG_RUNTIME_DIR");
    request.xAuthority = Variable("XAUTHORITY");
    request.waylandSession = Variable("XDG_SESSION_TYPE") == "wayland";

    // The order of these folders does not matter here: PluginInstalled asks only whether one of
    // them holds the file.
    if (!pluginPath.empty()) request.pluginDirs.push_back(pluginPath);
    for (const std::string& dir : Split(Variable("QT_PLUGIN_PATH"), ':')) {
        request.pluginDirs.push_back(dir + "/platforms");
    }
    request.pluginDirs.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() +
                                 "/platforms");
    request.pluginDirs.push_back(ExecutableDir() + "/platforms");
    return request;
}

std::vector<std::string> PlatformsToTry(const PlatformRequest& request) {
    // The option replaces the variable entirely; the two lists are not merged. A value such as ";"
    // is not empty but yields no platforms, and UnreachableLine then leaves out its "tried" part.
    const std::string& asked =
        !request.platformOption.empty() ? request.platformOption : request.qpaPlatform;
    if (asked.empty()) {
        // Qt's own default: Wayland first where the session is Wayland's.
        std::vector<std::string> platforms;
        if (request.waylandDisplay || request.waylandSession) platforms.emplace_back("wayland");
        platforms.emplace_back("xcb");
        return platforms;
    }
    // "wayland;xcb", each maybe with arguments after a colon.
    std::vector<std::string> platforms;
    for (const std::string& entry : Split(asked, ';')) {
        // "XCB:arg" becomes "xcb". Lower case matters because the name is later compared with
        // "xcb" and built into the plugin's file name. An entry with nothing before its colon is
        // dropped.
        std::string name = entry.substr(0, entry.find(':'));
        if (name.empty()) continue;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        platforms.push_back(std::move(name));
    }
    return platforms;
}

bool NamesADisplay(const PlatformRequest& request) {
    const auto set = [](const std::optional<std::string>& value) {
        return value && !value->empty();
    };
    // A Wayland session counts even without WAYLAND_DISPLAY, since the socket name then falls back
    // to wayland-0.
    return !request.platformOption.empty() || !request.qpaPlatform.empty() ||
           !request.displayOption.empty() || set(request.display) || set(request.waylandDisplay) ||
           request.waylandSession;
}

std::string DescribePlatform(const std::string& platform, const PlatformRequest& request) {
    // A prefix test, so variants such as "wayland-egl" are described by their socket too.
    if (platform.rfind("wayland", 0) == 0) {
        return "the Wayland display \"" + WaylandSocketName(request) + "\"";
    }
    if (platform == "xcb") {
        const std::string display = X11Display(request);
        return display.empty() ? std::string("X11 with DISPLAY unset")
                               : "the X11 display \"" + display + "\"";
    }
    return "the platform \"" + platform + "\"";
}

std::string DescribeFailedPlatform(const std::string& platform, const PlatformRequest& request) {
    // The plugin is checked first: without it Qt cannot reach the display, whatever the state of
    // its socket. Only the first obstacle found is named.
    if (!PluginInstalled(platform, request)) {
        return "the platform \"" + platform + "\", which is not installed";
    }
    const std::string described = DescribePlatform(platform, request);
    if (platform.rfind("wayland", 0) == 0) {
        const std::string socket = WaylandSocketName(request);
        // An absolute WAYLAND_DISPLAY is a full socket path and needs no runtime folder.
        if (socket[0] != '/' && request.runtimeDir.empty()) {
            return described + " with XDG_RUNTIME_DIR unset";
        }
        const std::string path = socket[0] == '/' ? socket : request.runtimeDir + "/" + socket;
        if (!Exists(path, S_IFSOCK)) return described + " with no socket at " + path;
        return described;
    }
    if (platform == "xcb") {
        const int number = LocalDisplayNumber(X11Display(request));
        // A display on another host gives -1 and skips the socket test, since its server cannot be
        // seen from here; the authority file is still checked.
        if (number >= 0 && !XServerListens(number, request.xSocketDir)) {
            return described + ", where no X server listens";
        }
        if (!request.xAuthority.empty() && !Exists(request.xAuthority, S_IFREG)) {
            return described + " with XAUTHORITY " + request.xAuthority + ", which is not there";
        }
    }
    // Nothing visible stands in the way, so the plain description is used without a guessed
    // reason.
    return described;
}

}  // namespace yuanfen
