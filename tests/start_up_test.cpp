// The window's start-up without Qt running: which platforms Qt will try
// (as Qt 6 was seen to try them), how each is described from facts on disk,
// and the program's own lines.
#include "app/start_up.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/platforms.h"

namespace {

using yuanfen::PlatformRequest;

// A readable test name from a case's own name.
template <typename Case>
std::string NameOf(const testing::TestParamInfo<Case>& info) {
    // Google Test takes only letters, digits and underscores in a parameter name, so "a Wayland
    // session" becomes "a_Wayland_session". Names within one table must stay distinct after this
    // change too, since two that differ only in punctuation would collide and the suite would be
    // refused.
    std::string name = info.param.name;
    for (char& ch : name) {
        // The cast keeps the call defined: isalnum takes no negative value but EOF, and a char
        // above 127 can be negative.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

// --- which platforms --------------------------------------------------------

struct TryCase {
    // Shown in the test's name through NameOf, so it has to be unique within its table.
    const char* name;
    PlatformRequest request;
    std::vector<std::string> platforms;
};

// The optional keeps two states apart: nullopt is a WAYLAND_DISPLAY that is not set, "" one that
// is set to nothing. The tables below expect different answers for them. The qpa text has no such
// split, and "" stands for no choice.
PlatformRequest Env(std::string qpa, std::optional<std::string> wayland = std::nullopt,
                    bool session = false) {
    PlatformRequest request;
    request.qpaPlatform = std::move(qpa);
    request.waylandDisplay = std::move(wayland);
    request.waylandSession = session;
    return request;
}

PlatformRequest Option(std::string platform, std::string qpa = "") {
    // A Wayland display is named as well, so a platform option has to win over that and not only
    // over qpa. If it did not, "vnc" and "minimal" would be joined or replaced by "wayland" and
    // "xcb".
    PlatformRequest request = Env(std::move(qpa), "wayland-1");
    request.platformOption = std::move(platform);
    return request;
}

// The first four rows have no explicit choice, so the Wayland facts decide whether "wayland" goes
// before "xcb". In the others an explicit list replaces that guess. A list is split at ";", each
// entry loses what follows its ":", and the rest is put in lower case: "Wayland-EGL:foo=1;XCB"
// gives "wayland-egl", then "xcb". Empty entries vanish, so ";;offscreen;" gives one name.
const TryCase kTryCases[] = {
    {"nothing set", Env(""), {"xcb"}},
    {"a Wayland socket named", Env("", "wayland-1"), {"wayland", "xcb"}},
    {"WAYLAND_DISPLAY set but empty", Env("", ""), {"wayland", "xcb"}},
    {"a Wayland session", Env("", std::nullopt, true), {"wayland", "xcb"}},
    {"QT_QPA_PLATFORM alone decides", Env("xcb", "wayland-1", true), {"xcb"}},
    {"QT_QPA_PLATFORM list", Env("wayland;xcb"), {"wayland", "xcb"}},
    {"arguments and case", Env("Wayland-EGL:foo=1;XCB"), {"wayland-egl", "xcb"}},
    {"empty entries", Env(";;offscreen;"), {"offscreen"}},
    {"platform option over the variable", Option("offscreen", "xcb"), {"offscreen"}},
    {"platform option list", Option("vnc:size=800x600;minimal"), {"vnc", "minimal"}},
};

class PlatformsToTryTest : public testing::TestWithParam<TryCase> {};

TEST_P(PlatformsToTryTest, FollowsQtsOrder) {
    // Comparing whole vectors checks the order and the number of attempts as well as the names.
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

// As in Env, nullopt means that DISPLAY is not set and "" that it is set but empty. NamesADisplay
// must answer false to the empty one.
PlatformRequest WithDisplay(std::optional<std::string> display, std::string option = "") {
    PlatformRequest request;
    request.display = std::move(display);
    request.displayOption = std::move(option);
    return request;
}

// An empty WAYLAND_DISPLAY names nothing here, though in kTryCases it still puts "wayland" first.
// The two functions ask different questions of the same request, so a change to how one treats
// empty values must not be carried over to the other.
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
    // The "=" form comes last on purpose: a reader that accepted it would overwrite "offscreen"
    // with "vnc" and fail the first check. The options appear with one dash and with two, and both
    // spellings are expected to work.
    std::vector<std::string> words = {"yuanfen",  "--platform",   "offscreen",
                                      "-display", ":4",           "-platformpluginpath",
                                      "/opt/p",   "-platform=vnc"};
    // The pointers lead into the strings of words, so that vector must neither grow nor go away
    // while argv is in use.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    const PlatformRequest request = yuanfen::ReadPlatformRequest(int(argv.size()), argv.data());
    EXPECT_EQ(request.platformOption, "offscreen");  // Qt takes no "=" form
    EXPECT_EQ(request.displayOption, ":4");
    // An assertion that ends the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(request.pluginDirs.empty());
    // Only the first folder is checked: the one from the command line has to come before whatever
    // else the reader adds.
    EXPECT_EQ(request.pluginDirs.front(), "/opt/p");
    // Qt needs to find its options afterwards, so reading them must not remove or reorder the
    // words.
    EXPECT_EQ(std::string(argv[1]), "--platform");
    EXPECT_EQ(argv.size(), 8u);
}

TEST(ReadPlatformRequest, AnOptionWithoutItsValueIsNotTaken) {
    // Writable arrays, since argv holds char* and a string literal does not convert to that.
    char self[] = "yuanfen";
    char platform[] = "-platform";
    // There is no closing null pointer here, so the count of 2 is the only bound. A reader that
    // looked for the value without checking the count would read past the array.
    char* argv[] = {self, platform};
    EXPECT_EQ(yuanfen::ReadPlatformRequest(2, argv).platformOption, "");
}

// --- describing what was tried, from facts on disk ---------------------------------

// A scratch folder with plugin files, a runtime folder with a Wayland socket,
// and an X socket folder with the socket of display 5.
class Facts {
  public:
    // Folders come first, since neither a file nor a socket can be made in a folder that is not
    // there. The socket names carry the cases' values: "wl-1" is what WAYLAND_DISPLAY will say,
    // and "X5" belongs to DISPLAY ":5".
    Facts() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable array. Each
        // fixture gets a folder of its own, and tests running side by side do not meet.
        char pattern[] = "/tmp/yuanfen-start-up-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/plugins");
        std::filesystem::create_directories(root_ + "/run");
        std::filesystem::create_directories(root_ + "/x");
        for (const char* file :
             {"libqxcb.so", "libqwayland-generic.so", "libqwayland-egl.so", "libqlinuxfb.so"}) {
            // The stream is a temporary, so the file is written and closed by the end of this
            // statement.
            std::ofstream(root_ + "/plugins/" + file) << "plugin";
        }
        Listen(root_ + "/run/wl-1");
        Listen(root_ + "/x/X5");
        std::ofstream(root_ + "/cookies") << "cookie";
    }
    // Closing a Unix socket leaves its file behind; removing the whole folder takes care of those
    // too.
    ~Facts() {
        for (const int fd : sockets_) close(fd);
        std::filesystem::remove_all(root_);
    }
    // A copy would close the same descriptors and delete the same folder a second time.
    Facts(const Facts&) = delete;
    Facts& operator=(const Facts&) = delete;

    const std::string& root() const { return root_; }

    // The base that each case adjusts: nothing names a display yet. The folder that does not exist
    // stands first, so the search has to go on to the second one. It is also what remains when a
    // case calls pop_back() to take the plugins away.
    PlatformRequest Request() const {
        PlatformRequest request;
        request.pluginDirs = {root_ + "/nothing-here", root_ + "/plugins"};
        request.runtimeDir = root_ + "/run";
        request.xSocketDir = root_ + "/x";
        return request;
    }

  private:
    // Makes the socket file by binding to it. Nothing ever accepts a connection, so the cases that
    // count a display as present rest on the bound socket alone.
    void Listen(const std::string& path) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy() adds no terminator. The structure starts as zeros and the last byte is left out
        // of the copy, so the path always ends in a zero.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ADD_FAILURE() << "cannot make the socket " << path;
        }
        // Kept open for the life of the fixture and closed in the destructor.
        sockets_.push_back(fd);
    }

    std::string root_;
    std::vector<int> sockets_;
};

// One platform and one change to the request, with the two texts expected for it. adjust is a
// plain function pointer, so its lambdas can capture nothing and receive the folder as an
// argument.
struct DescribeCase {
    const char* name;
    const char* platform;
    // Changes the fixture's request, given its folder; "@" in the texts
    // below stands for that folder.
    void (*adjust)(PlatformRequest&, const std::string& root);
    const char* tried;   // DescribeFailedPlatform
    const char* opened;  // DescribePlatform
};

// The first text adds a reason for failure when the disk shows one, and the second only names the
// target; "X11 with DISPLAY unset" is the same in both. A missing plugin is reported ahead of a
// missing socket. For X11, "unix:5.0" is local display 5 with its screen number dropped, so it
// finds X5. "far.example:0" is on another host, so the missing local X0 is no reason to give.
const DescribeCase kDescribeCases[] = {
    {"not installed", "nosuch", [](PlatformRequest&, const std::string&) {},
     "the platform \"nosuch\", which is not installed", "the platform \"nosuch\""},
    {"Wayland plugin missing", "wayland",
     [](PlatformRequest& r, const std::string&) { r.pluginDirs.pop_back(); },
     "the platform \"wayland\", which is not installed", "the Wayland display \"wayland-0\""},
    {"Wayland socket there", "wayland",
     [](PlatformRequest& r, const std::string&) { r.waylandDisplay = "wl-1"; },
     "the Wayland display \"wl-1\"", "the Wayland display \"wl-1\""},
    {"Wayland socket missing", "wayland",
     [](PlatformRequest& r, const std::string&) { r.waylandDisplay = "wl-9"; },
     "the Wayland display \"wl-9\" with no socket at @/run/wl-9", "the Wayland display \"wl-9\""},
    {"Wayland default socket", "wayland-egl", [](PlatformRequest&, const std::string&) {},
     "the Wayland display \"wayland-0\" with no socket at @/run/wayland-0",
     "the Wayland display \"wayland-0\""},
    {"Wayland without a runtime folder", "wayland",
     [](PlatformRequest& r, const std::string&) { r.runtimeDir = ""; },
     "the Wayland display \"wayland-0\" with XDG_RUNTIME_DIR unset",
     "the Wayland display \"wayland-0\""},
    {"Wayland socket by its path", "wayland",
     [](PlatformRequest& r, const std::string& root) {
         // With an absolute path the runtime folder is not needed, so its absence must not be
         // reported.
         r.runtimeDir = "";
         r.waylandDisplay = root + "/run/wl-1";
     },
     "the Wayland display \"@/run/wl-1\"", "the Wayland display \"@/run/wl-1\""},
    {"X11 unset", "xcb", [](PlatformRequest&, const std::string&) {}, "X11 with DISPLAY unset",
     "X11 with DISPLAY unset"},
    {"X11 server there", "xcb", [](PlatformRequest& r, const std::string&) { r.display = ":5"; },
     "the X11 display \":5\"", "the X11 display \":5\""},
    {"X11 screen number", "xcb",
     [](PlatformRequest& r, const std::string&) { r.display = "unix:5.0"; },
     "the X11 display \"unix:5.0\"", "the X11 display \"unix:5.0\""},
    {"X11 nobody listens", "xcb", [](PlatformRequest& r, const std::string&) { r.display = ":6"; },
     "the X11 display \":6\", where no X server listens", "the X11 display \":6\""},
    {"display option over DISPLAY", "xcb",
     [](PlatformRequest& r, const std::string&) {
         // Display 6 has no socket and display 5 has one, so using the wrong setting would change
         // the number and add the remark about no server.
         r.display = ":6";
         r.displayOption = ":5";
     },
     "the X11 display \":5\"", "the X11 display \":5\""},
    {"X11 over the network", "xcb",
     [](PlatformRequest& r, const std::string&) { r.display = "far.example:0"; },
     "the X11 display \"far.example:0\"", "the X11 display \"far.example:0\""},
    {"X11 authority missing", "xcb",
     [](PlatformRequest& r, const std::string& root) {
         // Display 5 is there, which leaves the authority file as the only thing to report.
         r.display = ":5";
         r.xAuthority = root + "/no-cookies";
     },
     "the X11 display \":5\" with XAUTHORITY @/no-cookies, which is not there",
     "the X11 display \":5\""},
    {"X11 authority there", "xcb",
     [](PlatformRequest& r, const std::string& root) {
         r.display = ":5";
         // The file holds just the word "cookie", so its presence is what counts here, not its
         // content.
         r.xAuthority = root + "/cookies";
     },
     "the X11 display \":5\"", "the X11 display \":5\""},
    {"another platform", "linuxfb", [](PlatformRequest&, const std::string&) {},
     "the platform \"linuxfb\"", "the platform \"linuxfb\""},
};

class DescribeTest : public testing::TestWithParam<DescribeCase> {};

// Each search starts again from the beginning, so the loop ends only if root has no "@" itself.
// The fixture's folder name has none.
std::string Expand(std::string text, const std::string& root) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, root);
    return text;
}

TEST_P(DescribeTest, SaysWhatTheProgramCanSee) {
    // A new folder for each case, kept until both texts are compared, because the descriptions
    // look at the disk when they are called.
    const Facts facts;
    PlatformRequest request = facts.Request();
    GetParam().adjust(request, facts.root());
    EXPECT_EQ(yuanfen::DescribeFailedPlatform(GetParam().platform, request),
              Expand(GetParam().tried, facts.root()));
    EXPECT_EQ(yuanfen::DescribePlatform(GetParam().platform, request),
              Expand(GetParam().opened, facts.root()));
}

INSTANTIATE_TEST_SUITE_P(Platforms, DescribeTest, testing::ValuesIn(kDescribeCases),
                         NameOf<DescribeCase>);

// --- the program's lines ------------------------------------------------------------

struct LineCase {
    const char* name;
    // Holds the finished text: the function under test runs while the table is being built, before
    // any test starts.
    std::string line;
    std::string expected;
};

// Must stay above kLineCases. Objects in one source file are initialized in the order they are
// written, and the table below appends this string while it is being built.
const std::string kTail = "; for the command line, try: /opt/y/yuanfen-cli 张三 李四\n";

// Attempts are joined with ", then " in the order given, and an empty list drops the brackets
// altogether. The line for an unknown argument has its own ending and does not use kTail.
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
};

class LineTest : public testing::TestWithParam<LineCase> {};

// The comparison is exact, down to the single newline at the end.
TEST_P(LineTest, ReadsAsWritten) { EXPECT_EQ(GetParam().line, GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Lines, LineTest, testing::ValuesIn(kLineCases), NameOf<LineCase>);

struct BesideCase {
    const char* name;
    // The program's own path as it was started, which may be absolute, relative or a bare name.
    const char* self;
    const char* cli;
};

class CliBesideTest : public testing::TestWithParam<BesideCase> {};

TEST_P(CliBesideTest, SitsInTheSameFolder) {
    // The folder part is kept as it came. A bare "yuanfen" gives a bare "yuanfen-cli", with no
    // "./" put in front, so it can be looked up on PATH in the same way.
    EXPECT_EQ(yuanfen::CliBeside(GetParam().self), GetParam().cli);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CliBesideTest,
    testing::Values(BesideCase{"installed", "/usr/bin/yuanfen", "/usr/bin/yuanfen-cli"},
                    BesideCase{"built", "build/bin/yuanfen", "build/bin/yuanfen-cli"},
                    BesideCase{"from PATH", "yuanfen", "yuanfen-cli"}),
    NameOf<BesideCase>);

}  // namespace
