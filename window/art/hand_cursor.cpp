#include "window/art/hand_cursor.h"

#include <QPixmap>
#include <cstdio>

namespace yuanfen {
namespace {

#include "hand.xpm"

}  // namespace

QImage LoadHandCursorImage() { return QImage(hand_xpm); }

QPoint HandCursorHotSpot() {
    // The values line: width, height, colours, characters a pixel, hot spot x and y.
    int x = 0, y = 0;
    if (std::sscanf(hand_xpm[0], "%*d %*d %*d %*d %d %d", &x, &y) != 2) return {0, 0};
    return {x, y};
}

QCursor HandCursor() {
    const QPoint hot = HandCursorHotSpot();
    return QCursor(QPixmap::fromImage(LoadHandCursorImage()), hot.x(), hot.y());
}

}  // namespace yuanfen
