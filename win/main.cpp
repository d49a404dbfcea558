/*
 * Creates the window and runs its message loop; failing to create it ends with exit code 1.
 */
#include <windows.h>

#include <cstdio>

#include "win/fmain.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    yuanfen::FMain window;
    if (!window.Show(instance)) {
        std::fprintf(stderr, "yuanfen: Windows made no window (error %lu)\n", GetLastError());
        return 1;
    }
    return window.Run();
}
