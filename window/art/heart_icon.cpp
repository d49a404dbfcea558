#include "window/art/heart_icon.h"

#include <QtMath>
#include <algorithm>
#include <iterator>

namespace yuanfen {
namespace {

// Rendered from heart.svg by the build.
#include "heart.xpm"
#include "heart_48.h"
#include "heart_64.h"
#include "heart_96.h"

constexpr int kLogicalPixels = 32;

struct Picture {
    int pixels;
    const unsigned int* argb;
};

// Smallest first.
constexpr Picture kSharper[] = {{48, heart_48_argb}, {64, heart_64_argb}, {96, heart_96_argb}};

// The picture as an image that wraps its array, which lives as long as the
// program, so nothing is decoded or copied until a pixmap is made of it.
QImage Embedded(const Picture& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.argb), picture.pixels, picture.pixels,
                  QImage::Format_ARGB32_Premultiplied);
}

// The heart at pixels x pixels: the 256-colour picture at its own size, else
// the smallest full-colour one at or above that size, scaled to it.
QImage HeartImage(int pixels) {
    if (pixels == kLogicalPixels) return LoadHeartImage();
    const auto* larger = std::find_if(std::begin(kSharper), std::end(kSharper),
                                      [pixels](const Picture& p) { return p.pixels >= pixels; });
    if (larger == std::end(kSharper)) larger = std::prev(std::end(kSharper));
    const QImage image = Embedded(*larger);
    if (larger->pixels == pixels) return image;
    return image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int DevicePixels(qreal devicePixelRatio) {
    return std::max(1, qRound(kLogicalPixels * devicePixelRatio));
}

}  // namespace

QImage LoadHeartImage() { return QImage(heart_xpm); }

QPixmap HeartPixmap(qreal devicePixelRatio) {
    const int pixels = DevicePixels(devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(HeartImage(pixels));
    pixmap.setDevicePixelRatio(qreal(pixels) / kLogicalPixels);
    return pixmap;
}

QIcon HeartIcon(const QPixmap& heart) {
    if (heart.devicePixelRatio() == 1) return QIcon(heart);
    // An icon is a set of sizes; each pixmap counts its own pixels there.
    QIcon icon(QPixmap::fromImage(LoadHeartImage()));
    QPixmap sharper = heart;
    sharper.setDevicePixelRatio(1);
    icon.addPixmap(sharper);
    return icon;
}

}  // namespace yuanfen
