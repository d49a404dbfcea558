// The program's icon. heart.svg is the drawing; the build renders it to a
// 32 x 32, 256-colour XPM, and to 48, 64 and 96 px in full colour for screens
// with more device pixels to a logical one, and compiles them in, so start-up
// reads short arrays instead of painting, and the program does not link QtSvg.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace yuanfen {

// The embedded icon: a 32 x 32 Format_Indexed8 glossy red heart with a green
// plus, on transparency.
QImage LoadHeartImage();

// The heart for 32 x 32 logical pixels on a screen of that device pixel
// ratio: 32 x ratio device pixels (rounded), carrying the ratio. It is the
// embedded picture of that size, or the next larger full-colour one scaled
// down; above 3 the 96 px picture is scaled up. Needs a QGuiApplication.
QPixmap HeartPixmap(qreal devicePixelRatio = 1);

// The window icon made from a HeartPixmap: the 32 px picture and, on a denser
// screen, that pixmap at the screen's own size.
QIcon HeartIcon(const QPixmap& heart);

}  // namespace yuanfen
