// Looks at the running window from outside, as any other Windows program
// could: it finds windows by their exact captions, reads controls, styles and
// boxes, and prints what it saw in UTF-8, one fact a line, for the test to
// compare with the values the program must show.
//   window_probe main                  the main window's frame, controls and styles
//   window_probe focus                 the control that has the keyboard focus
//   window_probe origin                the main window's client origin on the screen
//   window_probe fill BOY GIRL         puts the names in the boxes (BOY, GIRL in UTF-8;
//                                      "longest" for 16383 啊)
//   window_probe box TITLE             waits for a box with that caption: its text and icon
//   window_probe ok TITLE              presses OK in that box
//   window_probe boxes TITLE           how many visible windows have that caption
//   window_probe close                 sends WM_CLOSE to the main window
//   window_probe record FILE ARG       appends ARG to FILE: a stand-in browser
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kCaption[] = L"缘分测试 - 愿天下有情人终成眷属    v1.1";

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring Wide(const char* utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), size);
    out.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
    return out;
}

std::wstring TextOf(HWND window) {
    // WM_GETTEXT crosses processes; GetWindowTextW would not ask the other process.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Waits for a visible top-level window with exactly this caption, up to about 60 s.
HWND Find(const std::wstring& caption) {
    for (int i = 0; i < 1200; ++i) {
        HWND found = FindWindowW(nullptr, caption.c_str());
        if (found && IsWindowVisible(found)) return found;
        Sleep(50);
    }
    return nullptr;
}

HWND MainWindow() {
    HWND main = Find(kCaption);
    if (!main) {
        std::puts("no main window");
        std::exit(2);
    }
    return main;
}

void Say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::string Rect(HWND parent, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

std::string Flags(LONG style, std::initializer_list<std::pair<LONG, const char*>> bits) {
    std::string out;
    for (const auto& [bit, name] : bits) {
        out += (style & bit) == bit ? " " : " no-";
        out += name;
    }
    return out;
}

int Main(HWND main) {
    Say("caption " + Utf8(TextOf(main)));
    RECT client;
    GetClientRect(main, &client);
    Say("client " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    const LONG style = GetWindowLongW(main, GWL_STYLE);
    Say("style" + Flags(style, {{WS_CAPTION, "caption"},
                                {WS_SYSMENU, "sysmenu"},
                                {WS_THICKFRAME, "thickframe"},
                                {WS_MINIMIZEBOX, "minimizebox"},
                                {WS_MAXIMIZEBOX, "maximizebox"}}));
    // Children in Z order, which is also their tab order.
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG childStyle = GetWindowLongW(child, GWL_STYLE);
        std::string line =
            Utf8(ClassOf(child)) + " " + Rect(main, child) + " \"" + Utf8(TextOf(child)) + "\"";
        const std::wstring kind = ClassOf(child);
        if (kind == L"Button") {
            line += Flags(
                childStyle,
                {{BS_DEFPUSHBUTTON, "defpushbutton"}, {BS_FLAT, "flat"}, {WS_TABSTOP, "tabstop"}});
        } else if (kind == L"Edit") {
            line += " limit " + std::to_string(SendMessageW(child, EM_GETLIMITTEXT, 0, 0));
            line += Flags(childStyle, {{WS_TABSTOP, "tabstop"}});
        } else {
            line += Flags(childStyle, {{SS_NOTIFY, "notify"}, {WS_TABSTOP, "tabstop"}});
        }
        Say(line);
    }
    return 0;
}

int Focus(HWND main) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) || !info.hwndFocus) {
        Say("focus none");
        return 0;
    }
    Say("focus " + Utf8(ClassOf(info.hwndFocus)) + " " + Rect(main, info.hwndFocus));
    return 0;
}

int Origin(HWND main) {
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    Say(std::to_string(origin.x) + " " + std::to_string(origin.y));
    return 0;
}

int Fill(HWND main, const char* boy, const char* girl) {
    const auto name = [](const char* given) {
        return std::strcmp(given, "longest") == 0 ? std::wstring(16383, L'啊') : Wide(given);
    };
    std::vector<HWND> edits;
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Edit") edits.push_back(child);
    }
    if (edits.size() != 2) return 2;
    const std::wstring names[] = {name(boy), name(girl)};
    for (int i = 0; i < 2; ++i) {
        SendMessageW(edits[static_cast<std::size_t>(i)], WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(names[i].c_str()));
    }
    return 0;
}

// Which of Windows' own box icons the box shows: each is drawn here on the
// box's own background and held against what the screen shows.
std::string IconShown(HWND icon) {
    RECT r;
    GetWindowRect(icon, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0 || !IsWindowVisible(icon)) return "none";
    const HDC screen = GetDC(nullptr);
    std::vector<COLORREF> shown;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) shown.push_back(GetPixel(screen, r.left + x, r.top + y));
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const HBRUSH background = CreateSolidBrush(shown.front());
    std::string best = "unknown";
    std::size_t fewest = shown.size() / 10;  // more than 10 % apart is no match
    const std::pair<const wchar_t*, const char*> icons[] = {
        {IDI_INFORMATION, "information"}, {IDI_WARNING, "warning"}, {IDI_ERROR, "critical"}};
    for (const auto& [id, name] : icons) {
        const RECT all{0, 0, width, height};
        FillRect(memory, &all, background);
        const HICON system =
            static_cast<HICON>(LoadImageW(nullptr, id, IMAGE_ICON, width, height, LR_SHARED));
        DrawIconEx(memory, 0, 0, system, width, height, 0, nullptr, DI_NORMAL);
        std::size_t differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                differing +=
                    GetPixel(memory, x, y) != shown[static_cast<std::size_t>(y * width + x)];
        if (differing <= fewest) {
            fewest = differing;
            best = name;
        }
    }
    SelectObject(memory, old);
    DeleteObject(background);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return best;
}

// Wine's message box: the text in the static 0xFFFF, the icon in the static 0x440.
int Box(const std::wstring& title) {
    HWND box = Find(title);
    if (!box) {
        Say("no box");
        return 1;
    }
    // Drawn by now: the box takes its first paint before it waits for input.
    for (int i = 0; i < 100 && GetWindowLongW(box, GWL_STYLE) & WS_DISABLED; ++i) Sleep(20);
    RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Say("title " + Utf8(TextOf(box)));
    std::wstring text = TextOf(GetDlgItem(box, 0xFFFF));
    // One line at a time, CR LF shown as such, so the test compares lines.
    std::string shown = Utf8(text);
    std::string escaped;
    for (char c : shown) {
        if (c == '\r')
            escaped += "\\r";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    Say("text " + escaped);
    Say("icon " + IconShown(GetDlgItem(box, 0x440)));
    return 0;
}

int Ok(const std::wstring& title) {
    HWND box = Find(title);
    if (!box) return 1;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    return 0;
}

int Boxes(const std::wstring& title) {
    int count = 0;
    struct Search {
        const std::wstring* title;
        int* count;
    } search{&title, &count};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (IsWindowVisible(window) && TextOf(window) == *s->title) ++*s->count;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    Say(std::to_string(count));
    return 0;
}

int Record(const char* file, const char* argument) {
    FILE* out = std::fopen(file, "ab");
    if (!out) return 1;
    std::fprintf(out, "%s\n", argument);
    std::fclose(out);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Sizes in the window's own pixels: a DPI-unaware reader is handed them
    // scaled down to 96 DPI, as Windows and Wine 10 do.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // LF alone, as the test compares lines.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(Utf8(argv[i]));
    const std::string command = argc > 1 ? args[1] : "";
    if (command == "record" && argc == 4) return Record(args[2].c_str(), args[3].c_str());
    if (command == "box" && argc == 3) return Box(argv[2]);
    if (command == "ok" && argc == 3) return Ok(argv[2]);
    if (command == "boxes" && argc == 3) return Boxes(argv[2]);
    if (command == "main" && argc == 2) return Main(MainWindow());
    if (command == "focus" && argc == 2) return Focus(MainWindow());
    if (command == "origin" && argc == 2) return Origin(MainWindow());
    if (command == "fill" && argc == 4) return Fill(MainWindow(), args[2].c_str(), args[3].c_str());
    if (command == "close" && argc == 2) {
        PostMessageW(MainWindow(), WM_CLOSE, 0, 0);
        return 0;
    }
    std::fputs(
        "usage: window_probe main|focus|origin|fill BOY GIRL|box TITLE|ok TITLE|"
        "boxes TITLE|close|record FILE ARG\n",
        stderr);
    return 2;
}
