// Writes the heart icon as a PNG for desktop menus and packages.
// Usage: yuanfen-icon-png OUT.png [SIZE]
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstddef>
#include <cstdio>
#include <string>

#include "window/art/heart_icon.h"

namespace {

constexpr int kDrawnSize = 32;
constexpr int kMaxSize = 1024;
constexpr int kDotsPerMeter96Dpi = 3780;

int Usage() {
    std::fprintf(stderr, "usage: yuanfen-icon-png OUT.png [SIZE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return Usage();
    int size = kDrawnSize;
    if (argc == 3) {
        const std::string text = argv[2];
        std::size_t used = 0;
        try {
            size = std::stoi(text, &used);
        } catch (...) {
            return Usage();
        }
        if (used != text.size() || size < 1 || size > kMaxSize) return Usage();
    }

    // Painting into a QImage needs no QGuiApplication, so build machines need
    // no display or platform plugin for this step.
    QImage icon = yuanfen::DrawHeartIcon();
    if (size != kDrawnSize) {
        // Kept in full colour: a palette could not hold a larger heart's blended edge.
        icon = icon.convertToFormat(QImage::Format_ARGB32)
                   .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    // Fixed so the file's bytes do not depend on the machine's default DPI.
    icon.setDotsPerMeterX(kDotsPerMeter96Dpi);
    icon.setDotsPerMeterY(kDotsPerMeter96Dpi);

    const QString out = QString::fromLocal8Bit(argv[1]);
    QImageWriter writer(out, "png");
    if (!writer.write(icon)) {
        std::fprintf(stderr, "yuanfen-icon-png: cannot write %s: %s\n", argv[1],
                     qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
