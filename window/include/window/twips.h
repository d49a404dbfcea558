// The window is laid out in twips (1440 to the inch), the unit its layout is
// written in; Qt wants logical pixels. At 96 dots per inch 15 twips make one
// pixel, and Qt's own high-DPI scaling takes it from there on larger screens.
#pragma once

#include <QRect>

namespace yuanfen {

inline constexpr int kTwipsPerPixel = 15;

// A length in twips as logical pixels.
constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }

// A rectangle given in twips (left, top, width, height) as logical pixels.
constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

}  // namespace yuanfen
