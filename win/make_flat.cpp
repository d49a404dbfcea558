#include "win/make_flat.h"

namespace yuanfen {

void MakeFlat(HWND handle) {
    const LONG style = GetWindowLongA(handle, GWL_STYLE);
    // The OR keeps every style bit the button already had.
    SetWindowLongA(handle, GWL_STYLE, style | BS_FLAT);
}

}  // namespace yuanfen
