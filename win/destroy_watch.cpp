#include "win/destroy_watch.h"

#include <string_view>

namespace yuanfen {

namespace {

// Wine's name for the property that holds a window's X window.
constexpr wchar_t kXWindow[] = L"__wine_x11_whole_window";
// Often enough that a user sees no delay; the check itself costs next to nothing.
constexpr UINT kCheckEveryMs = 100;

DestroyWatch* watching = nullptr;

bool LostXWindow(HWND window) {
    return IsWindowVisible(window) && GetPropW(window, kXWindow) == nullptr;
}

bool IsBox(HWND window) {
    wchar_t name[8] = {};
    return GetClassNameW(window, name, 8) && std::wstring_view(name) == L"#32770";
}

// A line on stderr as it is, LF and all, for whoever started the program.
void Say(std::string_view line) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
}

}  // namespace

DestroyWatch::DestroyWatch(HWND main) : main_(main) {
    if (LostXWindow(main)) return;  // not Wine's X11 driver
    watching = this;
    // A thread timer: every message loop runs it, the boxes' own included.
    timer_ = SetTimer(nullptr, 0, kCheckEveryMs, Tick);
}

DestroyWatch::~DestroyWatch() {
    if (timer_) KillTimer(nullptr, timer_);
    if (watching == this) watching = nullptr;
}

void CALLBACK DestroyWatch::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (watching) watching->Check();
}

void DestroyWatch::Check() {
    if (IsWindow(main_) && LostXWindow(main_)) {
        // Nothing of the window is left to close in order.
        Say("yuanfen: the window was destroyed without being closed; ending\n");
        ExitProcess(1);
    }
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            if (IsBox(window) && LostXWindow(window)) {
                Say("yuanfen: a message box was destroyed without being closed; taken as OK\n");
                EndDialog(window, IDOK);
            }
            return TRUE;
        },
        0);
}

}  // namespace yuanfen
