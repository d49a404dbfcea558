/*
 * Carries out the window's two requests to Windows: a modal box with an OK button, its icon chosen
 * from the box's kind, and the shell's default action on an address.
 */
#include "win/desktop.h"

#include <shellapi.h>

namespace yuanfen {

namespace {

UINT IconStyle(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Information:
            return MB_ICONINFORMATION;
        case BoxIcon::Warning:
            return MB_ICONWARNING;
        case BoxIcon::Critical:
            return MB_ICONERROR;
    }
    // Only a value outside the three named icons gets here.
    return MB_ICONINFORMATION;
}

class WindowsDesktop : public Desktop {
  public:
    void ShowMessageBox(HWND owner, const Box& box) override {
        // The title is a view; MessageBoxW wants it ended by a zero.
        const std::wstring title(box.title.begin(), box.title.end());
        const std::wstring text(box.text.begin(), box.text.end());
        MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | IconStyle(box.icon));
    }

    void OpenAddress(const std::string& address) override {
        // The null verb asks the shell for the default action.
        ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
};

}  // namespace

std::unique_ptr<Desktop> MakeWindowsDesktop() { return std::make_unique<WindowsDesktop>(); }

}  // namespace yuanfen
