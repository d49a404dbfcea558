/*
 * Turns the command line and environment into a PlatformRequest, which the other functions read
 * without looking at the environment again. PlatformsToTry makes lower-case platform names from
 * it, and DescribePlatform pairs such a name with the same request to word it for the user.
 */
#include "app/platforms.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "box/escape.h"

namespace yuanfen {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Keeps an unset variable (nullopt) apart from one set to an empty string, which PlatformsToTry
// treats differently for WAYLAND_DISPLAY.
std::optional<std::string> OptionalVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Empty parts are left out: "wayland;;xcb" gives two parts. When no separator is left, end becomes
// text.size() and start moves one past it, which ends the loop; empty text gives no parts.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// libwayland falls back to the same socket name when WAYLAND_DISPLAY is unset.
std::string WaylandSocketName(const PlatformRequest& request) {
    return request.waylandDisplay && !request.waylandDisplay->empty() ? *request.waylandDisplay
                                                                      : "wayland-0";
}

std::string X11Display(const PlatformRequest& request) {
    if (!request.displayOption.empty()) return request.displayOption;
    return request.display.value_or("");
}

}  // namespace

PlatformRequest ReadPlatformRequest(int argc, char** argv) {
    PlatformRequest request;
    // As Qt reads them: "-name value", or "--name value".
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg.substr(0, 2) == "--") arg.remove_prefix(1);
        if (arg == "-platform") {
            request.platformOption = argv[++i];
        } else if (arg == "-display") {
            request.displayOption = argv[++i];
        }
    }
    request.qpaPlatform = Variable("QT_QPA_PLATFORM");
    request.display = OptionalVariable("DISPLAY");
    request.waylandDisplay = OptionalVariable("WAYLAND_DISPLAY");
    request.waylandSession = Variable("XDG_SESSION_TYPE") == "wayland";
    return request;
}

std::vector<std::string> PlatformsToTry(const PlatformRequest& request) {
    // The option hides the variable completely; the two lists are not merged.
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
    // "Wayland-EGL;xcb:a=b" becomes "wayland-egl" and "xcb". An entry with nothing before its
    // colon is skipped, so the result can be empty even though asked is not.
    for (const std::string& entry : Split(asked, ';')) {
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
    return !request.platformOption.empty() || !request.qpaPlatform.empty() ||
           !request.displayOption.empty() || set(request.display) || set(request.waylandDisplay) ||
           request.waylandSession;
}

std::string DescribePlatform(const std::string& platform, const PlatformRequest& request) {
    // Every name here is the user's own, and goes to a terminal.
    if (platform.rfind("wayland", 0) == 0) {
        return "the Wayland display \"" + Escaped(WaylandSocketName(request)) + "\"";
    }
    if (platform == "xcb") {
        const std::string display = X11Display(request);
        return display.empty() ? std::string("X11 with DISPLAY unset")
                               : "the X11 display \"" + Escaped(display) + "\"";
    }
    return "the platform \"" + Escaped(platform) + "\"";
}

}  // namespace yuanfen
