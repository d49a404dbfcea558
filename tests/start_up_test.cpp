// The window's start-up without Qt running: which platforms Qt will try
// (as Qt 6 was seen to try them), how each is named, the program's own
// lines, and what becomes of Qt's and GLib's words while it starts.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#if QT_CONFIG(glib)
#include <glib.h>
#endif

#include <cctype>
#include <string>
#include <vector>

#include "app/held_words.h"
#include "app/platforms.h"

namespace {

using yuanfen::PlatformRequest;

// A readable test name from a case's own name.
template <typename Case>
std::string NameOf(const testing::TestParamInfo<Case>& info) {
    // GoogleTest accepts only ASCII letters, digits and underscores in a parameter's name and
    // wants each name unique within its suite, so two cases of one table must still differ once
    // their punctuation is replaced.
    std::string name = info.param.name;
    for (char& ch : name) {
        // The cast matters because std::isalnum is undefined for a negative value, which a plain
        // char can hold. "X11 over the network" becomes "X11_over_the_network".
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

// --- which platforms --------------------------------------------------------

struct TryCase {
    const char* name;
    PlatformRequest request;
    // The names in the order Qt is to try them. They are compared as a whole vector, so a wrong
    // order or an extra platform fails as much as a missing one.
    std::vector<std::string> platforms;
};

// An absent wayland stands for WAYLAND_DISPLAY being unset and "" for its being set but empty. The
// two must stay apart: with no platform asked for, the first gives only xcb while the second still
// puts wayland ahead of it.
PlatformRequest Env(std::string qpa, std::optional<std::string> wayland = std::nullopt,
                    bool session = false) {
    PlatformRequest request;
    request.qpaPlatform = std::move(qpa);
    request.waylandDisplay = std::move(wayland);
    request.waylandSession = session;
    return request;
}

// A Wayland display is named here as well, so an expected list without wayland shows that the
// option overrode the environment.
PlatformRequest Option(std::string platform, std::string qpa = "") {
    PlatformRequest request = Env(std::move(qpa), "wayland-1");
    request.platformOption = std::move(platform);
    return request;
}

// The platform option comes before QT_QPA_PLATFORM, and the display variables count only when
// neither names a platform. A list is split at semicolons, each entry is cut at its first colon
// and lowered in case, and entries left empty are skipped: "Wayland-EGL:foo=1;XCB" gives
// wayland-egl and xcb, and ":foo=1;offscreen" gives only offscreen.
const TryCase kTryCases[] = {
    {"nothing set", Env(""), {"xcb"}},
    {"a Wayland socket named", Env("", "wayland-1"), {"wayland", "xcb"}},
    {"WAYLAND_DISPLAY set but empty", Env("", ""), {"wayland", "xcb"}},
    {"a Wayland session", Env("", std::nullopt, true), {"wayland", "xcb"}},
    {"QT_QPA_PLATFORM alone decides", Env("xcb", "wayland-1", true), {"xcb"}},
    {"QT_QPA_PLATFORM list", Env("wayland;xcb"), {"wayland", "xcb"}},
    {"arguments and case", Env("Wayland-EGL:foo=1;XCB"), {"wayland-egl", "xcb"}},
    {"empty entries", Env(";;offscreen;"), {"offscreen"}},
    {"an entry of arguments only", Env(":foo=1;offscreen"), {"offscreen"}},
    {"platform option over the variable", Option("offscreen", "xcb"), {"offscreen"}},
    {"platform option list", Option("vnc:size=800x600;minimal"), {"vnc", "minimal"}},
};

class PlatformsToTryTest : public testing::TestWithParam<TryCase> {};

TEST_P(PlatformsToTryTest, FollowsQtsOrder) {
    EXPECT_EQ(yuanfen::PlatformsToTry(GetParam().request), GetParam().platforms);
}

INSTANTIATE_TEST_SUITE_P(Requests, PlatformsToTryTest, testing::ValuesIn(kTryCases),
                         NameOf<TryCase>);

// --- does anything name a display ---------------------------------------------

struct NamesCase {
    const char* name;
    PlatformRequest request;
    bool names;
};

// Leaves the platform and Wayland fields at their defaults, which name no display, so the answer
// rests on DISPLAY and the display option alone.
PlatformRequest WithDisplay(std::optional<std::string> display, std::string option = "") {
    PlatformRequest request;
    request.display = std::move(display);
    request.displayOption = std::move(option);
    return request;
}

// An empty variable names nothing here, though it can still choose a platform: Env("", "") is
// false in this table, yet in kTryCases it makes wayland the first to be tried.
const NamesCase kNamesCases[] = {
    {"nothing", PlatformRequest{}, false},
    {"DISPLAY empty", WithDisplay(""), false},
    {"WAYLAND_DISPLAY empty", Env("", ""), false},
    {"DISPLAY", WithDisplay(":0"), true},
    {"display option", WithDisplay(std::nullopt, ":3"), true},
    {"WAYLAND_DISPLAY", Env("", "wayland-1"), true},
    {"Wayland session", Env("", std::nullopt, true), true},
    {"QT_QPA_PLATFORM", Env("offscreen"), true},
    {"platform option", Option("offscreen"), true},
};

class NamesADisplayTest : public testing::TestWithParam<NamesCase> {};

TEST_P(NamesADisplayTest, SeesEveryWayToNameOne) {
    EXPECT_EQ(yuanfen::NamesADisplay(GetParam().request), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Requests, NamesADisplayTest, testing::ValuesIn(kNamesCases),
                         NameOf<NamesCase>);

// --- reading the request --------------------------------------------------------

TEST(ReadPlatformRequest, TakesQtsOptionsAndLeavesArgvAlone) {
    // The options appear with one dash and with two, and both spellings must be taken. The last
    // word is a trap: were the "=" form read, it would replace "offscreen" with "vnc".
    std::vector<std::string> words = {"yuanfen", "--platform", "offscreen", "-display",
                                      ":4",      "-style",     "Fusion",    "-platform=vnc"};
    std::vector<char*> argv;
    // The pointers lead into the strings' own buffers, so words must not grow or change while argv
    // is in use.
    for (std::string& word : words) argv.push_back(word.data());
    // Unlike main's argv, this array has no null pointer at its end, so the reader has to stop at
    // the count it is given.
    const PlatformRequest request = yuanfen::ReadPlatformRequest(int(argv.size()), argv.data());
    EXPECT_EQ(request.platformOption, "offscreen");  // Qt takes no "=" form
    EXPECT_EQ(request.displayOption, ":4");
    // Had the options taken been removed from the array, as Qt does with its own, "-style" would
    // have moved up to this place.
    EXPECT_EQ(std::string(argv[1]), "--platform");
    EXPECT_EQ(argv.size(), 8u);
}

// Guards the upper bound of the search. In the first case the count is 3, the option is at 1 and
// its value at 2, the last valid index; a loop that stopped one step early would miss it.
TEST(ReadPlatformRequest, TakesAnOptionThatEndsTheArguments) {
    struct Case {
        std::vector<std::string> words;
        std::string platform, display;
    } cases[] = {
        {{"yuanfen", "-platform", "xcb"}, "xcb", ""},
        {{"yuanfen", "-style", "Fusion", "--display", ":7"}, "", ":7"},
        {{"yuanfen", "-display", ":7", "-platform", "wayland"}, "wayland", ":7"},
    };
    // The reference is not const because argv needs writable characters, and argv is built anew
    // for each case since it points into that case's own words.
    for (Case& c : cases) {
        std::vector<char*> argv;
        for (std::string& word : c.words) argv.push_back(word.data());
        const PlatformRequest request = yuanfen::ReadPlatformRequest(int(argv.size()), argv.data());
        EXPECT_EQ(request.platformOption, c.platform) << c.words.back();
        EXPECT_EQ(request.displayOption, c.display) << c.words.back();
    }
}

// With a count of 2 and the option at index 1, its value would be at index 2, past the end of this
// array. The option must come back empty without that element being read.
TEST(ReadPlatformRequest, AnOptionWithoutItsValueIsNotTaken) {
    char self[] = "yuanfen";
    char platform[] = "-platform";
    char* argv[] = {self, platform};
    EXPECT_EQ(yuanfen::ReadPlatformRequest(2, argv).platformOption, "");
}

// --- naming what was tried -------------------------------------------------------

struct DescribeCase {
    const char* name;
    const char* platform;
    PlatformRequest request;
    const char* described;
};

// Sets every source a display's name can come from, so a case can give two at once and show which
// wins: ":5" as the option beats ":6" in DISPLAY.
PlatformRequest Displays(std::optional<std::string> display, std::string option = "",
                         std::optional<std::string> wayland = std::nullopt) {
    PlatformRequest request = WithDisplay(std::move(display), std::move(option));
    request.waylandDisplay = std::move(wayland);
    return request;
}

const DescribeCase kDescribeCases[] = {
    {"Wayland socket named", "wayland", Displays(std::nullopt, "", "wl-1"),
     "the Wayland display \"wl-1\""},
    {"Wayland socket by its path", "wayland", Displays(std::nullopt, "", "/run/w/wl-1"),
     "the Wayland display \"/run/w/wl-1\""},
    {"Wayland default socket", "wayland-egl", Displays(std::nullopt),
     "the Wayland display \"wayland-0\""},
    {"Wayland socket set but empty", "wayland", Displays(std::nullopt, "", ""),
     "the Wayland display \"wayland-0\""},
    {"X11 unset", "xcb", Displays(std::nullopt), "X11 with DISPLAY unset"},
    {"X11 display number", "xcb", Displays(":0"), "the X11 display \":0\""},
    {"X11 screen number", "xcb", Displays(":5.1"), "the X11 display \":5.1\""},
    {"X11 unix form", "xcb", Displays("unix:3"), "the X11 display \"unix:3\""},
    {"X11 unix form and screen", "xcb", Displays("unix:3.0"), "the X11 display \"unix:3.0\""},
    {"X11 over the network", "xcb", Displays("far.example:0"), "the X11 display \"far.example:0\""},
    {"display option over DISPLAY", "xcb", Displays(":6", ":5"), "the X11 display \":5\""},
    {"another platform", "linuxfb", Displays(":0"), "the platform \"linuxfb\""},
    // Every name is the user's and goes to a terminal: its controls escaped.
    {"X11 name that drives the terminal", "xcb", Displays("\x1b]0;PWNED\x07:0"),
     "the X11 display \"\\x1b]0;PWNED\\x07:0\""},
    {"Wayland name with a bidi control", "wayland", Displays(std::nullopt, "", "w\u202e1"),
     "the Wayland display \"w\\u202e1\""},
    {"platform name with a line feed", "a\nb", Displays(std::nullopt), "the platform \"a\\nb\""},
};

class DescribeTest : public testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeTest, NamesItAsTheUserDid) {
    EXPECT_EQ(yuanfen::DescribePlatform(GetParam().platform, GetParam().request),
              GetParam().described);
}

INSTANTIATE_TEST_SUITE_P(Platforms, DescribeTest, testing::ValuesIn(kDescribeCases),
                         NameOf<DescribeCase>);

// --- the program's lines ------------------------------------------------------------

struct LineCase {
    const char* name;
    // Built along with the table, before main runs, so LineTest only compares two finished
    // strings.
    std::string line;
    std::string expected;
};

// Holds the same path that the cases pass in, so the two must change together. It has to be
// defined above kLineCases, because objects in one source file are initialized in the order of
// their definitions and the table appends this string while it is being built.
const std::string kTail = "; for the command line, try: /opt/y/yuanfen-cli 张三 李四\n";

const LineCase kLineCases[] = {
    {"no display", yuanfen::NoDisplayLine("/opt/y/yuanfen-cli"),
     "yuanfen: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)" + kTail},
    {"one tried", yuanfen::UnreachableLine({"the X11 display \":5\""}, "/opt/y/yuanfen-cli"),
     "yuanfen: cannot open a display (tried the X11 display \":5\")" + kTail},
    {"two tried",
     yuanfen::UnreachableLine({"the Wayland display \"w\"", "X11 with DISPLAY unset"},
                              "/opt/y/yuanfen-cli"),
     "yuanfen: cannot open a display (tried the Wayland display \"w\", then X11 with DISPLAY "
     "unset)" +
         kTail},
    {"none tried", yuanfen::UnreachableLine({}, "/opt/y/yuanfen-cli"),
     "yuanfen: cannot open a display" + kTail},
    {"no window", yuanfen::NoWindowLine("the platform \"eglfs\"", "/opt/y/yuanfen-cli"),
     "yuanfen: cannot open a window on the platform \"eglfs\"" + kTail},
    {"unknown argument", yuanfen::UnknownArgumentLine("张三"),
     "yuanfen: unknown argument '张三'; the window takes only Qt's options (see yuanfen "
     "--help)\n"},
    {"unknown argument that drives the terminal",
     yuanfen::UnknownArgumentLine("\x1b]0;PWNED\x07\x1b[2J\xc2\x9b\xd8\x9c\xff"),
     "yuanfen: unknown argument '\\x1b]0;PWNED\\x07\\x1b[2J\\u009b\\u061c\\xff'; the window "
     "takes only Qt's options (see yuanfen --help)\n"},
};

class LineTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineTest, ReadsAsWritten) { EXPECT_EQ(GetParam().line, GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Lines, LineTest, testing::ValuesIn(kLineCases), NameOf<LineCase>);

struct BesideCase {
    const char* name;
    const char* self;
    const char* cli;
};

class CliBesideTest : public testing::TestWithParam<BesideCase> {};

// The folder part of self is kept as given, absolute or relative. A bare "yuanfen" has none, and
// none is added, so the result can still be found through PATH.
TEST_P(CliBesideTest, SitsInTheSameFolder) {
    EXPECT_EQ(yuanfen::CliBeside(GetParam().self), GetParam().cli);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CliBesideTest,
    testing::Values(BesideCase{"installed", "/usr/bin/yuanfen", "/usr/bin/yuanfen-cli"},
                    BesideCase{"built", "build/bin/yuanfen", "build/bin/yuanfen-cli"},
                    BesideCase{"from PATH", "yuanfen", "yuanfen-cli"}),
    NameOf<BesideCase>);

// --- the libraries' words while the window starts ------------------------------

const std::string& TestLine() {
    // A local static outlives every call, so the reference returned stays good however late the
    // line is asked for.
    static const std::string line = "yuanfen: the test's own line\n";
    return line;
}

TEST(LibraryWords, AreHeldWhileTheWindowStartsThenGoOnInTheirOrder) {
    // Capturing starts before holding, so that a message that slips through is caught in whileHeld
    // instead of reaching the terminal.
    testing::internal::CaptureStderr();
    yuanfen::HoldLibraryWords(&TestLine);
    qWarning("first from Qt");
#if QT_CONFIG(glib)
    g_warning("then from GLib");
#endif
    qInfo("and Qt again");
    const std::string whileHeld = testing::internal::GetCapturedStderr();
    // GoogleTest allows one stderr capture at a time, and reading the first one ended it. The
    // second has to start before the release, or the released words would be missed.
    testing::internal::CaptureStderr();
    yuanfen::ReleaseLibraryWords();
    const std::string released = testing::internal::GetCapturedStderr();
    EXPECT_EQ(whileHeld, "");
    const std::size_t first = released.find("first from Qt\n");
    const std::size_t again = released.find("and Qt again\n");
    EXPECT_NE(first, std::string::npos) << released;
    // These checks are needed beside the order check below: npos is the largest size_t, so a
    // missing second message would otherwise still count as coming after the first.
    EXPECT_NE(again, std::string::npos) << released;
    EXPECT_LT(first, again) << released;
#if QT_CONFIG(glib)
    const std::size_t glib = released.find("then from GLib\n");
    EXPECT_NE(glib, std::string::npos) << released;
    EXPECT_LT(first, glib) << released;
    // GLib's message has to lie between Qt's two, which shows that both libraries' words are kept
    // in one common order and not library by library.
    EXPECT_LT(glib, again) << released;
#endif
    // The program's own line belongs to a failed start, so a normal release must not print it.
    EXPECT_EQ(released.find("yuanfen"), std::string::npos) << released;

    // Once start-up is over, they go straight on.
    testing::internal::CaptureStderr();
    // No release follows this message, so it shows up in the capture only if it was written at
    // once.
    qWarning("after start-up");
#if QT_CONFIG(glib)
    g_warning("GLib after start-up");
#endif
    const std::string after = testing::internal::GetCapturedStderr();
    EXPECT_NE(after.find("after start-up"), std::string::npos) << after;
#if QT_CONFIG(glib)
    EXPECT_NE(after.find("GLib after start-up"), std::string::npos) << after;
#endif
}

TEST(LibraryWordsDeathTest, QtsFatalMessageEndsStartUpWithTheLineFirst) {
    // The statement runs in a child process, so neither the hold nor the exit touches the other
    // tests. Nothing releases the words here: the fatal message itself must bring out the line,
    // then what was held, then its own text. The anchored pattern covers the whole of stderr, so
    // stray output fails too.
    EXPECT_EXIT(
        {
            yuanfen::HoldLibraryWords(&TestLine);
            qWarning("said before");
            qFatal("the end");
        },
        testing::ExitedWithCode(1), "^yuanfen: the test's own line\nsaid before\nthe end\n$");
}

// After start-up too, a library that gives up ends the program with status 1,
// not with the signal it raises.
TEST(LibraryWordsDeathTest, AFatalMessageAfterStartUpEndsWithALineAndStatusOne) {
    // TestLine was handed over, but the general line is expected in its place, since the release
    // ended the start-up that TestLine speaks for.
    EXPECT_EXIT(
        {
            yuanfen::HoldLibraryWords(&TestLine);
            yuanfen::ReleaseLibraryWords();
            qFatal("the end");
        },
        testing::ExitedWithCode(1),
        "^yuanfen: a library the window rests on gave up; ending\nthe end\n$");
#if QT_CONFIG(glib)
    // GLib writes an empty line and a prefix before its text. The pattern takes them in with \n+
    // and [^\n]*, so it doesn't depend on what the prefix says.
    EXPECT_EXIT(
        {
            yuanfen::HoldLibraryWords(&TestLine);
            yuanfen::ReleaseLibraryWords();
            g_error("the end from GLib");
        },
        testing::ExitedWithCode(1),
        "^yuanfen: a library the window rests on gave up; ending\n+[^\n]*the end from GLib\n$");
#endif
}

#if QT_CONFIG(glib)
// The held words come from both libraries, GLib's first, so this also checks that a fatal end
// keeps their common order, as a normal release does.
TEST(LibraryWordsDeathTest, GLibsErrorEndsStartUpWithTheLineFirst) {
    EXPECT_EXIT(
        {
            yuanfen::HoldLibraryWords(&TestLine);
            g_warning("warned before");
            qWarning("said before");
            g_error("the end from GLib");
        },
        testing::ExitedWithCode(1),
        // GLib sets its warnings and errors off with an empty line.
        "^yuanfen: the test's own line\n+[^\n]*warned before\nsaid before\n+[^\n]*the end from "
        "GLib\n$");
}
#endif

}  // namespace
