// The start-up line for a display Qt could not open, from the messages Qt
// logged while it tried.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/display_failure.h"

namespace {

struct Case {
    const char* name;
    const char* display;         // DISPLAY, or nullptr for unset
    const char* waylandDisplay;  // WAYLAND_DISPLAY, or nullptr for unset
    std::vector<std::string> messages;
    std::string line;
};

const std::string kTail = "; for the command line, try: /opt/y/yuanfen-cli 张三 李四\n";

const Case kCases[] = {
    {"x11",
     ":5",
     nullptr,
     {"could not connect to display :5",
      "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."},
     "yuanfen: cannot open a display (tried the X11 display \":5\")" + kTail},
    {"wayland then x11 unset",
     nullptr,
     "wl-9",
     {"Failed to create wl_display (No such file or directory)",
      "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.",
      "could not connect to display ",
      "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."},
     "yuanfen: cannot open a display (tried the Wayland display \"wl-9\", then X11 with DISPLAY "
     "unset)" +
         kTail},
    {"wayland-egl by its default socket",
     nullptr,
     nullptr,
     {"Could not load the Qt platform plugin \"wayland-egl\" in \"\" even though it was found."},
     "yuanfen: cannot open a display (tried the Wayland display \"wayland-0\")" + kTail},
    {"another platform",
     nullptr,
     nullptr,
     {"Could not load the Qt platform plugin \"eglfs\" in \"\" even though it was found."},
     "yuanfen: cannot open a display (tried the platform \"eglfs\")" + kTail},
    {"not installed",
     nullptr,
     nullptr,
     {"Could not find the Qt platform plugin \"vnc2\" in \"\""},
     "yuanfen: cannot open a display (tried the platform \"vnc2\", which is not installed)" +
         kTail},
    {"nothing recognised",
     nullptr,
     nullptr,
     {"something else"},
     "yuanfen: cannot open a display" + kTail},
};

class UnreachableLineTest : public testing::TestWithParam<Case> {};

void SetOrUnset(const char* name, const char* value) {
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

TEST_P(UnreachableLineTest, NamesWhatWasTried) {
    const Case& c = GetParam();
    SetOrUnset("DISPLAY", c.display);
    SetOrUnset("WAYLAND_DISPLAY", c.waylandDisplay);
    EXPECT_EQ(yuanfen::UnreachableLine(c.messages, "/opt/y/yuanfen-cli"), c.line);
}

INSTANTIATE_TEST_SUITE_P(Displays, UnreachableLineTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

struct BesideCase {
    const char* self;
    const char* cli;
};

class CliBesideTest : public testing::TestWithParam<BesideCase> {};

TEST_P(CliBesideTest, SitsInTheSameFolder) {
    EXPECT_EQ(yuanfen::CliBeside(GetParam().self), GetParam().cli);
}

INSTANTIATE_TEST_SUITE_P(Paths, CliBesideTest,
                         testing::Values(BesideCase{"/usr/bin/yuanfen", "/usr/bin/yuanfen-cli"},
                                         BesideCase{"build/bin/yuanfen", "build/bin/yuanfen-cli"},
                                         BesideCase{"yuanfen", "yuanfen-cli"}));

}  // namespace
