// Which Qt platforms the program will try, and how to name each one in its
// own line when it fails. Everything here comes from what Qt itself reads
// (its options and variables) and from facts the program checks (sockets,
// plugin files), never from the wording of Qt's messages, which may change
// with any release and which the program prints unchanged after its line.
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
    std::string runtimeDir;                     // XDG_RUNTIME_DIR
    std::string xAuthority;                     // XAUTHORITY
    bool waylandSession = false;                // XDG_SESSION_TYPE is "wayland"
    // The folders Qt looks in for platform plugins, each holding the files.
    std::vector<std::string> pluginDirs;
    // Where local X servers make their sockets.
    std::string xSocketDir = "/tmp/.X11-unix";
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

// The same for a platform Qt could not open, with what the program can see
// in the way: no plugin file, no socket, no runtime folder.
std::string DescribeFailedPlatform(const std::string& platform, const PlatformRequest& request);

}  // namespace yuanfen
