// Which Qt platforms the program will try, and how to name each one in its
// own line when start-up fails. Everything here comes from what Qt itself
// reads (its options and variables). Why a platform failed is Qt's to say:
// the program prints Qt's words unchanged after its line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yuanfen {

// What Qt reads to choose and open its platform.
struct PlatformRequest {
    std::string platformOption;                 // -platform's value; empty when not given
    std::string displayOption;                  // -display's value; empty when not given
    std::string qpaPlatform;                    // QT_QPA_PLATFORM
    std::optional<std::string> display;         // DISPLAY
    std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
    bool waylandSession = false;                // XDG_SESSION_TYPE is "wayland"
};

// The request from argv (left unchanged) and the environment.
PlatformRequest ReadPlatformRequest(int argc, char** argv);

// The platforms Qt tries, in its order: -platform's list, else
// QT_QPA_PLATFORM's, else Wayland in a Wayland session and X11 after it.
std::vector<std::string> PlatformsToTry(const PlatformRequest& request);

// True when anything names a display or a platform for Qt to open.
bool NamesADisplay(const PlatformRequest& request);

// One platform as the user knows it: "the X11 display ":0"".
std::string DescribePlatform(const std::string& platform, const PlatformRequest& request);

}  // namespace yuanfen
