// The program's icon. heart.svg is the drawing; the build renders it to a
// 32 x 32, 256-colour XPM and compiles that in, so start-up reads a short
// array instead of painting, and the program does not link QtSvg.
#pragma once

#include <QImage>
#include <QPixmap>

namespace yuanfen {

// The embedded icon: a 32 x 32 Format_Indexed8 glossy red heart with a green
// plus, on transparency.
QImage LoadHeartImage();

// The icon as a pixmap; needs a QGuiApplication.
QPixmap HeartPixmap();

}  // namespace yuanfen
