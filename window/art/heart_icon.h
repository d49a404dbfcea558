// The program's icon. heart.svg is the drawing; the build renders it to a
// 32 x 32, 256-colour XPM and compiles that in, so start-up reads a short
// array instead of painting, and the program does not link QtSvg.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace yuanfen {

// A 32 x 32 Format_Indexed8 glossy red heart with a green plus, on transparency.
QImage DrawHeartIcon();

// The icon as a pixmap; needs a QGuiApplication.
QPixmap HeartPixmap();

// The icon as a window icon; needs a QGuiApplication.
QIcon HeartIcon();

}  // namespace yuanfen
