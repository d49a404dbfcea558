// The heart drawn by the test itself, and how far apart two pictures are: for
// the tests that hold a drawn icon against the same drawing made apart from
// the program.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdlib>

namespace yuanfen::test {

// The mean of the largest channel difference of each pixel; 255, the most,
// for images of different sizes. The 32 px heart smoothed up to 64 differs
// from the drawing by 20.
inline double MeanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 255;
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int y = 0; y < pa.height(); ++y) {
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = pa.pixel(x, y);
            const QRgb q = pb.pixel(x, y);
            sum += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return sum / (pa.width() * pa.height());
}

// heart.svg (YUANFEN_HEART_SVG, set by the test's build) drawn at pixels x
// pixels by the test itself, apart from the program's pictures.
inline QImage DrawnHeart(int pixels) {
    QSvgRenderer svg(QStringLiteral(YUANFEN_HEART_SVG));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

}  // namespace yuanfen::test
