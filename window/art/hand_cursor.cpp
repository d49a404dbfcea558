#include "window/art/hand_cursor.h"

#include <QList>
#include <QPixmap>
#include <array>
#include <string_view>

namespace yuanfen {
namespace {

constexpr int kSize = 32;

// '.' clear, 'X' outline, 'o' skin.
// clang-format off
constexpr std::array<std::string_view, kSize> kHand = {
    "......XX........................",
    ".....XooX.......................",
    ".....XooX.......................",
    ".....XooX.......................",
    ".....XooX.......................",
    ".....XooXXX.....................",
    ".....XooXooXXX..................",
    ".....XooXooXooXXX...............",
    ".....XooXooXooXooX..............",
    ".XX..XooXooXooXooX..............",
    "XooX.XoooooooooooX..............",
    "XoooXXoooooooooooX..............",
    ".XoooXoooooooooooX..............",
    "..XooooooooooooooX..............",
    "..XooooooooooooooX..............",
    "...XoooooooooooooX..............",
    "...XooooooooooooX...............",
    "....XoooooooooooX...............",
    "....XooooooooooX................",
    ".....XoooooooooX................",
    ".....XoooooooooX................",
    ".....XXXXXXXXXXX................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};
// clang-format on

enum Index : uchar { kClear = 0, kOutline = 1, kSkin = 2 };

}  // namespace

QImage DrawHandCursor() {
    QImage image(kSize, kSize, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>{qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < kSize; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < kSize; ++x) {
            switch (kHand[y][x]) {
                case 'X':
                    line[x] = kOutline;
                    break;
                case 'o':
                    line[x] = kSkin;
                    break;
                default:
                    line[x] = kClear;
                    break;
            }
        }
    }
    return image;
}

QPoint HandCursorHotSpot() { return {6, 0}; }

QCursor HandCursor() {
    const QPoint hot = HandCursorHotSpot();
    return QCursor(QPixmap::fromImage(DrawHandCursor()), hot.x(), hot.y());
}

}  // namespace yuanfen
