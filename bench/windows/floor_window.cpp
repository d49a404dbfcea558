// The floor that the Windows window's start-up is measured against: the
// plainest Win32 program with the same controls, in the same places, and the
// same texts, written as anyone would write it first: the dialog font, the
// system's colours, no table, no art, no DPI handling, nothing checked at start.
#include <windows.h>

namespace {

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"Floor";
    RegisterClassW(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, 385, 137};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowW(L"Floor", L"缘分测试 - 愿天下有情人终成眷属    v1.1", style,
                                CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    const struct {
        const wchar_t* kind;
        const wchar_t* text;
        RECT at;
    } controls[] = {{L"Static", L"男生姓名:", {117, 19, 65, 17}},
                    {L"Static", L"女生姓名:", {117, 52, 65, 17}},
                    {L"Static", L"by Tarvendel", {0, 107, 105, 15}},
                    {L"Edit", L"", {179, 16, 193, 18}},
                    {L"Edit", L"", {179, 49, 193, 18}},
                    {L"Button", L"=> 测试缘分 <=", {179, 99, 193, 25}}};
    const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    for (const auto& c : controls) {
        HWND control =
            CreateWindowW(c.kind, c.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, c.at.left, c.at.top,
                          c.at.right, c.at.bottom, window, nullptr, instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
