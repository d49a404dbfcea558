#include "window/art/heart_icon.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRectF>
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace yuanfen {
namespace {

constexpr int kSize = 32;
constexpr int kMaxColours = 256;
constexpr QRgb kClear = 0;  // qRgba(0, 0, 0, 0)

QPainterPath HeartOutline() {
    QPainterPath path;
    path.moveTo(16.0, 29.5);
    path.cubicTo(8.0, 23.5, 1.5, 17.5, 1.5, 10.5);
    path.cubicTo(1.5, 5.5, 4.8, 2.5, 9.0, 2.5);
    path.cubicTo(12.2, 2.5, 14.7, 4.4, 16.0, 7.2);
    path.cubicTo(17.3, 4.4, 19.8, 2.5, 23.0, 2.5);
    path.cubicTo(27.2, 2.5, 30.5, 5.5, 30.5, 10.5);
    path.cubicTo(30.5, 17.5, 24.0, 23.5, 16.0, 29.5);
    path.closeSubpath();
    return path;
}

void PaintHeart(QPainter& painter) {
    const QPainterPath heart = HeartOutline();

    QRadialGradient body(QPointF(12.0, 11.0), 21.0, QPointF(9.0, 8.0));
    body.setColorAt(0.0, QColor(255, 96, 96));
    body.setColorAt(0.35, QColor(232, 28, 36));
    body.setColorAt(1.0, QColor(150, 0, 12));
    painter.fillPath(heart, body);

    // The shine sits on the left lobe, where light from the upper left would catch it.
    painter.save();
    painter.setClipPath(heart);
    painter.translate(8.5, 7.5);
    painter.rotate(-35.0);
    QRadialGradient shine(QPointF(0.0, 0.0), 5.0);
    shine.setColorAt(0.0, QColor(255, 255, 255, 235));
    shine.setColorAt(0.5, QColor(255, 235, 235, 150));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.scale(1.0, 0.6);
    painter.drawEllipse(QPointF(0.0, 0.0), 5.0, 5.0);
    painter.restore();

    painter.setPen(QPen(QColor(112, 0, 10), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(heart);
}

// Drawn on whole pixels so its edges stay crisp at 1x.
void PaintPlus(QPainter& painter) {
    constexpr int kLeft = 17, kTop = 17, kSpan = 12, kBar = 4;
    constexpr int kInner = (kSpan - kBar) / 2;
    const QRect across(kLeft, kTop + kInner, kSpan, kBar);
    const QRect down(kLeft + kInner, kTop, kBar, kSpan);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor edge(0, 92, 16);
    for (const QRect& bar : {across, down}) {
        painter.fillRect(bar.adjusted(-1, -1, 1, 1), edge);
    }
    const QColor lit(120, 230, 110), base(36, 178, 48);
    for (const QRect& bar : {across, down}) {
        painter.fillRect(bar, base);
    }
    // A lighter upper row on each bar matches the heart's light from above.
    painter.fillRect(QRect(across.left(), across.top(), across.width(), 1), lit);
    painter.fillRect(QRect(down.left(), down.top(), down.width(), 1), lit);
    painter.fillRect(QRect(down.left(), down.top(), 1, down.height()), lit);
    painter.restore();
}

int Channel(QRgb colour, int channel) {
    switch (channel) {
        case 0:
            return qRed(colour);
        case 1:
            return qGreen(colour);
        case 2:
            return qBlue(colour);
        default:
            return qAlpha(colour);
    }
}

struct Spread {
    int channel = 0;
    int range = 0;
};

Spread WidestChannel(const std::vector<QRgb>& pixels) {
    Spread widest;
    for (int channel = 0; channel < 4; ++channel) {
        const auto [low, high] = std::minmax_element(
            pixels.begin(), pixels.end(),
            [channel](QRgb a, QRgb b) { return Channel(a, channel) < Channel(b, channel); });
        const int range = Channel(*high, channel) - Channel(*low, channel);
        if (range > widest.range) widest = {channel, range};
    }
    return widest;
}

QRgb Average(const std::vector<QRgb>& pixels) {
    std::array<long, 4> sum{};
    for (QRgb pixel : pixels) {
        for (int channel = 0; channel < 4; ++channel) sum[channel] += Channel(pixel, channel);
    }
    const long n = static_cast<long>(pixels.size());
    auto mean = [&](int channel) { return static_cast<int>((sum[channel] + n / 2) / n); };
    return qRgba(mean(0), mean(1), mean(2), mean(3));
}

// Median cut over every visible pixel, so the palette spends its entries where
// the picture has the most pixels rather than on an even grid.
QList<QRgb> MedianCut(std::vector<QRgb> pixels, int entries) {
    std::vector<std::vector<QRgb>> boxes;
    boxes.push_back(std::move(pixels));
    while (static_cast<int>(boxes.size()) < entries) {
        std::size_t pick = 0;
        Spread pickSpread;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Spread spread = WidestChannel(boxes[i]);
            if (boxes[i].size() > 1 && spread.range > pickSpread.range) {
                pick = i;
                pickSpread = spread;
            }
        }
        if (pickSpread.range == 0) break;
        std::vector<QRgb>& box = boxes[pick];
        const int channel = pickSpread.channel;
        std::sort(box.begin(), box.end(),
                  [channel](QRgb a, QRgb b) { return Channel(a, channel) < Channel(b, channel); });
        const auto middle = box.begin() + static_cast<std::ptrdiff_t>(box.size() / 2);
        std::vector<QRgb> upper(middle, box.end());
        box.erase(middle, box.end());
        boxes.push_back(std::move(upper));
    }
    QList<QRgb> table;
    for (const auto& box : boxes) table.append(Average(box));
    return table;
}

QImage ToPalette(const QImage& drawing) {
    const QImage argb = drawing.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRgb> visible;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            visible.push_back(line[x]);
        }
    }

    // Sorted rather than hashed so the table comes out the same on every run.
    std::vector<QRgb> distinct = visible;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

    // Entry 0 is reserved for clear so no visible colour can claim the corners.
    QList<QRgb> table{kClear};
    if (static_cast<int>(distinct.size()) < kMaxColours) {
        table.append(QList<QRgb>(distinct.begin(), distinct.end()));
    } else {
        table.append(MedianCut(std::move(visible), kMaxColours - 1));
    }

    // Mapping onto a given table never dithers, and Qt matches on alpha as well.
    return argb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

}  // namespace

QImage DrawHeartIcon() {
    QImage drawing(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::transparent);
    {
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing, true);
        PaintHeart(painter);
        PaintPlus(painter);
    }
    return ToPalette(drawing);
}

QPixmap HeartPixmap() { return QPixmap::fromImage(DrawHeartIcon()); }

QIcon HeartIcon() { return QIcon(HeartPixmap()); }

}  // namespace yuanfen
