// The layout is written in twips (1440 to the inch); Windows places windows
// in physical pixels at each monitor's own DPI. Each edge is converted on its
// own, so edges that meet in twips still meet in pixels at any scale.
#pragma once

#include <windows.h>

#include "box/layout.h"

namespace yuanfen {

inline constexpr int kTwipsPerInch = 1440;

// A length in twips as pixels at dpi, rounded to the nearest.
inline int TwipsToPixels(int twips, UINT dpi) {
    return MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch);
}

// A rectangle in twips as pixels at dpi.
inline RECT TwipsToPixels(const layout::Rect& r, UINT dpi) {
    return {TwipsToPixels(r.left, dpi), TwipsToPixels(r.top, dpi),
            TwipsToPixels(r.left + r.width, dpi), TwipsToPixels(r.top + r.height, dpi)};
}

}  // namespace yuanfen
