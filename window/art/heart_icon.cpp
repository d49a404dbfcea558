#include "window/art/heart_icon.h"

namespace yuanfen {
namespace {

// Rendered from heart.svg by the build.
#include "heart.xpm"

}  // namespace

QImage LoadHeartImage() { return QImage(heart_xpm); }

QPixmap HeartPixmap() { return QPixmap::fromImage(LoadHeartImage()); }

}  // namespace yuanfen
