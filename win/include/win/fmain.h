// FMain, the program's one window on Windows: two Edit boxes, the Calculate
// Button, and a white panel with the icon and the credit line, all standard
// controls so that screen readers and tools see them as in any program. It adds
// no rule of its own to the calculation: it reads the boxes, hands them to the
// core, and shows the outcome through the Desktop it was given.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "box/nesting.h"
#include "calc/pinyin.h"
#include "win/desktop.h"

namespace yuanfen {

// Builds the syllable table; InitPinYinTable unless a test says otherwise.
using TableBuilder = std::function<bool(PinYinTable&)>;

class DestroyWatch;

class FMain {
  public:
    explicit FMain(std::unique_ptr<Desktop> desktop = MakeWindowsDesktop(),
                   TableBuilder buildTable = {});
    ~FMain();
    FMain(const FMain&) = delete;
    FMain& operator=(const FMain&) = delete;

    // Creates the window and its controls, runs Load and shows the window
    // centred; false, with GetLastError() set, when Windows made no window.
    bool Show(HINSTANCE instance);

    // Runs the message loop until the window has closed; the exit code.
    int Run();

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void BuildControls();
    void Load();
    void LayOut();
    void Paint();
    void CentreOnScreen();
    bool OverBand(POINT client) const;

    // The event yield: everything pending, then whether the window is still there.
    bool ProcessEvents();
    void Dispatch(MSG& message);

    void cmdCalc_Click();
    void lblPresent_Click();

    std::unique_ptr<Desktop> desktop_;
    TableBuilder buildTable_;
    PinYinTable pinYinTable_;
    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;  // null again once the window is destroyed
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    int running_ = 0;
    HWND focus_ = nullptr;  // the control to give the focus back to
    std::unique_ptr<DestroyWatch> destroyWatch_;

    HWND lblBoyName_ = nullptr;
    HWND lblGirlName_ = nullptr;
    HWND lblPresent_ = nullptr;
    HWND txtBoyName_ = nullptr;
    HWND txtGirlName_ = nullptr;
    HWND cmdCalc_ = nullptr;

    HBRUSH grey_ = nullptr;
    HBRUSH white_ = nullptr;
    HFONT labelFont_ = nullptr;
    HFONT controlFont_ = nullptr;
    HFONT messageFont_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HICON imgLeft_ = nullptr;  // the same heart, at imgLeft's size for the DPI
    HCURSOR hand_ = nullptr;
};

}  // namespace yuanfen
