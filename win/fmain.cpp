#include "win/fmain.h"

#include <iterator>
#include <string_view>

#include "box/layout.h"
#include "box/texts.h"
#include "calc/command.h"
#include "win/destroy_watch.h"
#include "win/make_flat.h"
#include "win/maker_page.h"
#include "win/resources.h"
#include "win/twips.h"

namespace yuanfen {

namespace {

constexpr wchar_t kClassName[] = L"FMain";
// WS_CAPTION without WS_THICKFRAME is the fixed single border; no minimise or maximise box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

enum ControlId : int {
    kBoyNameId = 101,
    kGirlNameId,
    kCalcId,
    kPresentId,
    kBoyLabelId,
    kGirlLabelId,
};

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

COLORREF Colour(layout::Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

std::u16string TextOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return std::u16string(text.begin(), text.end());
}

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// The first face of the chain that is installed, else the first.
std::wstring ChineseFace() {
    HDC screen = GetDC(nullptr);
    std::wstring chosen;
    for (const std::u16string_view face : layout::kFontChain) {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        const std::wstring name = Wide(face);
        name.copy(wanted.lfFaceName, LF_FACESIZE - 1);
        bool found = false;
        EnumFontFamiliesExW(screen, &wanted, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
        if (found) {
            chosen = name;
            break;
        }
    }
    ReleaseDC(nullptr, screen);
    return chosen.empty() ? Wide(layout::kFontChain.front()) : chosen;
}

HFONT MakeFont(const layout::Font& wanted, UINT dpi) {
    static const std::wstring face = ChineseFace();
    LOGFONTW font{};
    font.lfHeight = -MulDiv(wanted.points, static_cast<int>(dpi), 72);
    font.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = static_cast<BYTE>(wanted.charSet);
    font.lfQuality = DEFAULT_QUALITY;
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// The font Windows gives message boxes and dialogs, at dpi.
HFONT MakeMessageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

void DeleteFont(HFONT font) {
    if (font && font != GetStockObject(DEFAULT_GUI_FONT)) DeleteObject(font);
}

HICON LoadHeart(HINSTANCE instance, int pixels) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(YUANFEN_IDI_HEART), IMAGE_ICON,
                                         pixels, pixels, LR_DEFAULTCOLOR));
}

void Place(HWND control, const layout::Rect& twips, UINT dpi) {
    const RECT r = TwipsToPixels(twips, dpi);
    MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

}  // namespace

FMain::FMain(std::unique_ptr<Desktop> desktop, TableBuilder buildTable)
    : desktop_(std::move(desktop)),
      buildTable_(buildTable ? std::move(buildTable)
                             : [](PinYinTable& table) { return InitPinYinTable(table); }),
      grey_(CreateSolidBrush(Colour(layout::kGrey))),
      white_(CreateSolidBrush(Colour(layout::kWhite))) {}

FMain::~FMain() {
    destroyWatch_.reset();
    if (window_) DestroyWindow(window_);
    for (HFONT font : {labelFont_, controlFont_, messageFont_}) DeleteFont(font);
    for (HICON icon : {bigIcon_, smallIcon_, imgLeft_}) {
        if (icon) DestroyIcon(icon);
    }
    if (hand_) DestroyCursor(hand_);
    DeleteObject(grey_);
    DeleteObject(white_);
}

bool FMain::Show(HINSTANCE instance) {
    instance_ = instance;
    hand_ = static_cast<HCURSOR>(
        LoadImageW(instance, MAKEINTRESOURCEW(YUANFEN_IDC_HAND), IMAGE_CURSOR, 0, 0, 0));

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = grey_;
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass)) return false;

    const std::wstring caption = Wide(texts::kWindowCaption);
    if (!CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, CW_USEDEFAULT,
                         CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this)) {
        return false;
    }
    dpi_ = GetDpiForWindow(window_);
    BuildControls();
    LayOut();
    Load();
    if (!window_) return true;  // closed while the start-up box was up
    CentreOnScreen();
    ShowWindow(window_, SW_SHOWDEFAULT);
    UpdateWindow(window_);
    destroyWatch_ = std::make_unique<DestroyWatch>(window_);
    return true;
}

void FMain::BuildControls() {
    const auto control = [this](const wchar_t* kind, std::u16string_view text, DWORD style,
                                DWORD exStyle, int id) {
        const std::wstring caption = Wide(text);
        return CreateWindowExW(exStyle, kind, caption.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                               0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               instance_, nullptr);
    };
    // shpLeft, imgLeft and lblBack are painted by the window itself, under
    // the controls; the labels are Static controls, so screen readers find them.
    lblBoyName_ = control(L"Static", texts::kBoyLabel, SS_LEFT | SS_NOPREFIX, 0, kBoyLabelId);
    lblGirlName_ = control(L"Static", texts::kGirlLabel, SS_LEFT | SS_NOPREFIX, 0, kGirlLabelId);
    // Empty until Load gives it the credit.
    lblPresent_ = control(L"Static", u"", SS_CENTER | SS_NOPREFIX | SS_NOTIFY, 0, kPresentId);
    // Created in tab order: the boy's name, the girl's, then the button.
    txtBoyName_ = control(L"Edit", u"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kBoyNameId);
    txtGirlName_ =
        control(L"Edit", u"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kGirlNameId);
    cmdCalc_ = control(L"Button", texts::kCalcCaption, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kCalcId);
    for (HWND box : {txtBoyName_, txtGirlName_}) SendMessageW(box, EM_LIMITTEXT, 32767, 0);
    focus_ = txtBoyName_;
}

void FMain::Load() {
    const std::wstring credit = Wide(texts::kCredit);
    SetWindowTextW(lblPresent_, credit.c_str());
    MakeFlat(cmdCalc_);
    // The heart is in imgLeft from LayOut, which loads it at the window's DPI.
    if (!buildTable_(pinYinTable_)) desktop_->ShowMessageBox(window_, InitErrorBox());
}

void FMain::LayOut() {
    RECT frame{0, 0, TwipsToPixels(layout::kClientWidth, dpi_),
               TwipsToPixels(layout::kClientHeight, dpi_)};
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi_);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    Place(lblBoyName_, layout::kLblBoyName, dpi_);
    Place(lblGirlName_, layout::kLblGirlName, dpi_);
    Place(lblPresent_, layout::kLblPresent, dpi_);
    Place(txtBoyName_, layout::kTxtBoyName, dpi_);
    Place(txtGirlName_, layout::kTxtGirlName, dpi_);
    Place(cmdCalc_, layout::kCmdCalc, dpi_);

    // The credit in the window's own font, Windows' message font; the rest in the Chinese face.
    const HFONT labelFont = MakeFont(layout::kLabelFont, dpi_);
    const HFONT controlFont = MakeFont(layout::kControlFont, dpi_);
    const HFONT messageFont = MakeMessageFont(dpi_);
    const auto setFont = [](HWND control, HFONT font) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    };
    setFont(lblBoyName_, labelFont);
    setFont(lblGirlName_, labelFont);
    setFont(txtBoyName_, controlFont);
    setFont(txtGirlName_, controlFont);
    setFont(cmdCalc_, controlFont);
    setFont(lblPresent_, messageFont);
    for (HFONT old : {labelFont_, controlFont_, messageFont_}) DeleteFont(old);
    labelFont_ = labelFont;
    controlFont_ = controlFont;
    messageFont_ = messageFont;

    // The icons from the drawing made for this size, so they stay crisp when scaled.
    const HICON big = LoadHeart(instance_, GetSystemMetricsForDpi(SM_CXICON, dpi_));
    const HICON small = LoadHeart(instance_, GetSystemMetricsForDpi(SM_CXSMICON, dpi_));
    const HICON picture =
        LoadHeart(instance_, MulDiv(layout::kIconPixels, static_cast<int>(dpi_), 96));
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    for (HICON icon : {bigIcon_, smallIcon_, imgLeft_}) {
        if (icon) DestroyIcon(icon);
    }
    bigIcon_ = big;
    smallIcon_ = small;
    imgLeft_ = picture;
    InvalidateRect(window_, nullptr, TRUE);
}

void FMain::CentreOnScreen() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    RECT frame;
    GetWindowRect(window_, &frame);
    const RECT& work = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FMain::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    // Bottom of the drawing order first: shpLeft, imgLeft, lblBack.
    const RECT panel = TwipsToPixels(layout::kShpLeft, dpi_);
    FillRect(dc, &panel, white_);
    const RECT picture = TwipsToPixels(layout::kImgLeft, dpi_);
    const int size = MulDiv(layout::kIconPixels, static_cast<int>(dpi_), 96);
    // At its own size from the top-left corner, not stretched to the box.
    DrawIconEx(dc, picture.left, picture.top, imgLeft_, size, size, 0, nullptr, DI_NORMAL);
    const RECT band = TwipsToPixels(layout::kLblBack, dpi_);
    FillRect(dc, &band, grey_);
    EndPaint(window_, &paint);
}

bool FMain::OverBand(POINT client) const {
    const RECT band = TwipsToPixels(layout::kLblBack, dpi_);
    return PtInRect(&band, client) != FALSE;
}

LRESULT CALLBACK FMain::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<FMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || self->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
    // Nothing may unwind through Windows' own frames.
    try {
        return self->Handle(message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT FMain::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == kCalcId && HIWORD(wParam) == BN_CLICKED) {
                cmdCalc_Click();
            } else if (LOWORD(wParam) == kPresentId && HIWORD(wParam) == STN_CLICKED) {
                lblPresent_Click();
            }
            return 0;
        case DM_GETDEFID:
            // Enter in either box presses the default button, as in a dialog.
            return MAKELRESULT(kCalcId, DC_HASDEFID);
        case WM_CTLCOLORSTATIC: {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, Colour(layout::kWhite));
            SetBkColor(dc, Colour(layout::kGrey));
            return reinterpret_cast<LRESULT>(grey_);
        }
        case WM_SETCURSOR: {
            const HWND over = reinterpret_cast<HWND>(wParam);
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(window_, &at);
            if (LOWORD(lParam) == HTCLIENT &&
                (over == lblPresent_ || (over == window_ && OverBand(at)))) {
                SetCursor(hand_);
                return TRUE;
            }
            break;
        }
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ACTIVATE:
            // Keep the focus where the user left it when a box or another program took it.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(window_, focus)) focus_ = focus;
            } else {
                SetFocus(focus_);
            }
            return 0;
        case WM_DPICHANGED: {
            dpi_ = HIWORD(wParam);
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            LayOut();
            return 0;
        }
        case WM_DESTROY:
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

bool FMain::ProcessEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the loop in Run, which ends the program with it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        Dispatch(message);
    }
    return window_ != nullptr;
}

void FMain::Dispatch(MSG& message) {
    // Tab and Enter as in a dialog.
    if (window_ && IsDialogMessageW(window_, &message)) {
        // The dialog manager takes the default look off push buttons as the
        // focus moves; the window's only button is its default whatever has the focus.
        if ((GetWindowLongW(cmdCalc_, GWL_STYLE) & BS_TYPEMASK) != BS_DEFPUSHBUTTON) {
            SendMessageW(cmdCalc_, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int FMain::Run() {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) return 1;
        Dispatch(message);
    }
}

void FMain::cmdCalc_Click() {
    // A press during a fold starts its own calculation there (and it runs to
    // its end first); past the limit the press is dropped.
    if (running_ >= kMaxNestedCalculations) return;
    ++running_;
    struct Ended {
        int& running;
        ~Ended() { --running; }
    } ended{running_};

    // Read now: what the user types during the fold belongs to the next run.
    const std::u16string boy = TextOf(txtBoyName_);
    const std::u16string girl = TextOf(txtGirlName_);
    const Outcome outcome = Calculate(boy, girl, pinYinTable_, [this] { return ProcessEvents(); });
    // A window that closed during the fold shows nothing.
    if (!window_) return;
    if (const auto box = BoxFor(outcome)) desktop_->ShowMessageBox(window_, *box);
}

void FMain::lblPresent_Click() { desktop_->OpenAddress(MakerPage()); }

}  // namespace yuanfen
