#include "window/art/heart_icon.h"

#include <QString>

namespace yuanfen {

QImage DrawHeartIcon() { return QImage(QStringLiteral(":/yuanfen/art/heart-32.png"), "png"); }

QPixmap HeartPixmap() { return QPixmap::fromImage(DrawHeartIcon()); }

QIcon HeartIcon() { return QIcon(HeartPixmap()); }

}  // namespace yuanfen
