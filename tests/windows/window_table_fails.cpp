// The window whose syllable table cannot be built: it must say so in its
// start-up box, then open and calculate Latin names all the same.
#include <windows.h>

#include "win/fmain.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    yuanfen::FMain window(yuanfen::MakeWindowsDesktop(),
                          [](yuanfen::PinYinTable&) { return false; });
    if (!window.Show(instance)) return 1;
    return window.Run();
}
