// What the window asks of Windows beyond its own controls: modal message
// boxes and opening the maker's page. An interface, so that a test can count
// the boxes a window would show without a person to close them.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "box/box.h"

namespace yuanfen {

class Desktop {
  public:
    virtual ~Desktop() = default;

    // Shows box modally over owner and returns once it is closed.
    virtual void ShowMessageBox(HWND owner, const Box& box) = 0;

    // Asks the shell to open address, in the ANSI code page; failures go unreported.
    virtual void OpenAddress(const std::string& address) = 0;
};

// MessageBoxW and ShellExecuteA.
std::unique_ptr<Desktop> MakeWindowsDesktop();

}  // namespace yuanfen
