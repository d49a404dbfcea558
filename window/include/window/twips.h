// The layout is written in twips; Qt wants logical pixels. At 96 dots per
// inch 15 twips make one pixel, and Qt's own high-DPI scaling takes it from
// there on larger screens.
#pragma once

#include <QRect>
#include <QSize>

#include "box/layout.h"

namespace yuanfen {

// A rectangle of the layout as logical pixels.
constexpr QRect TwipsRect(const layout::Rect& twips) {
    return QRect(layout::Pixels(twips.left), layout::Pixels(twips.top), layout::Pixels(twips.width),
                 layout::Pixels(twips.height));
}

// The window's client area as logical pixels.
constexpr QSize ClientSize() {
    return QSize(layout::Pixels(layout::kClientWidth), layout::Pixels(layout::kClientHeight));
}

}  // namespace yuanfen
