#include "win/destroy_watch.h"

#include <cstdio>
#include <string_view>

namespace yuanfen {

namespace {

// Wine's name for the property that holds a window's X window.
constexpr wchar_t kXWindow[] = L"__wine_x11_whole_window";
// Often enough that a user sees no delay; the check itself costs next to nothing.
constexpr UINT kCheckEveryMs = 100;

DestroyWatch* watching = nullptr;

bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool HasXWindow(HWND window) { return GetPropW(window, kXWindow) != nullptr; }

bool IsBox(HWND window) {
    wchar_t name[8] = {};
    return GetClassNameW(window, name, 8) && std::wstring_view(name) == L"#32770";
}

}  // namespace

DestroyWatch::DestroyWatch(HWND main, std::function<void()> mainDestroyed)
    : main_(main), mainDestroyed_(std::move(mainDestroyed)) {
    if (!UnderWine()) return;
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
    if (IsWindow(main_) && IsWindowVisible(main_) && !HasXWindow(main_)) {
        mainDestroyed_();
        return;
    }
    std::set<HWND> boxes;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            if (IsBox(window)) reinterpret_cast<std::set<HWND>*>(found)->insert(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    for (HWND box : boxes) {
        if (HasXWindow(box)) {
            shown_.insert(box);
        } else if (shown_.count(box)) {
            std::fputs("yuanfen: a message box was destroyed without being closed; taken as OK\n",
                       stderr);
            std::fflush(stderr);
            EndDialog(box, IDOK);
        }
    }
    // Forget boxes that have gone, whose handles Windows may give out again.
    std::erase_if(shown_, [&boxes](HWND box) { return !boxes.count(box); });
}

}  // namespace yuanfen
