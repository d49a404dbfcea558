// Windows destroyed from outside. Under Wine an X client can destroy the X
// window under a Win32 window; Wine then keeps the Win32 window, unseen, so a
// message box would wait for ever behind a disabled main window. Wine marks
// every window that has an X window with a property and drops it when the X
// window goes, so a watch that finds a window without it knows. On Windows
// itself no other program can destroy the windows, and nothing is watched.
#pragma once

#include <windows.h>

#include <functional>
#include <set>

namespace yuanfen {

class DestroyWatch {
  public:
    // Watches main, calling mainDestroyed once it has lost its X window, and
    // ends each box of this thread that lost its own as if OK were pressed.
    DestroyWatch(HWND main, std::function<void()> mainDestroyed);
    ~DestroyWatch();
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Check();

    HWND main_;
    std::function<void()> mainDestroyed_;
    UINT_PTR timer_ = 0;
    std::set<HWND> shown_;  // boxes seen with their X window
};

}  // namespace yuanfen
