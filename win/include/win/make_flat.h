// The flat push button, as the classic controls draw it: the style bit
// BS_FLAT added to the button's own style. Visual styles would draw over it,
// which is why the program asks for no Common Controls 6.
#pragma once

#include <windows.h>

namespace yuanfen {

// Adds BS_FLAT to the style of the button handle; a failure is not reported.
void MakeFlat(HWND handle);

}  // namespace yuanfen
