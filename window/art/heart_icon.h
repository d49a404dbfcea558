// The program's icon, drawn in code so the binary carries no image files.
// It is painted antialiased in full colour and only then reduced to a
// palette built from its own pixels: Qt's stock 8-bit conversion keeps only
// one bit of alpha, which would fray the heart's antialiased edge.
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
