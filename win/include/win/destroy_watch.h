// Windows destroyed from outside. Under Wine an X client can destroy the X
// window under a Win32 window; Wine then keeps the Win32 window, unseen, so a
// message box would wait for ever behind a disabled main window. Wine's X11
// driver marks every shown window that has an X window with a property and
// drops it when the X window goes, so a shown window without it has lost its
// own. On Windows itself no other program can destroy the windows, and where
// the main window carries no such mark nothing is watched.
#pragma once

#include <windows.h>

namespace yuanfen {

class DestroyWatch {
  public:
    // Watches main, which must be shown: once it has lost its X window the
    // program ends with one line and status 1; each box of this thread that
    // lost its own is ended as if OK were pressed, with one line.
    explicit DestroyWatch(HWND main);
    ~DestroyWatch();
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Check();

    HWND main_;
    UINT_PTR timer_ = 0;
};

}  // namespace yuanfen
