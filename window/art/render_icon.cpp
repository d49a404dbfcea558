// Renders the heart's SVG to a PNG at build time, so the program itself
// neither links QtSvg nor draws anything when it starts.
// Usage: yuanfen-render-icon [--indexed] IN.svg OUT.png SIZE
//   --indexed  reduces the picture to 256 colours with Qt's own conversion
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

namespace {

constexpr int kMaxSize = 1024;
constexpr int kDotsPerMeter96Dpi = 3780;

int Usage() {
    std::fprintf(stderr, "usage: yuanfen-render-icon [--indexed] IN.svg OUT.png SIZE\n");
    return 2;
}

int Fail(const QString& what) {
    std::fprintf(stderr, "yuanfen-render-icon: %s\n", qPrintable(what));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const bool indexed = !args.isEmpty() && args.front() == QStringLiteral("--indexed");
    if (indexed) args.pop_front();
    if (args.size() != 3) return Usage();
    const QString& in = args[0];
    const QString& out = args[1];
    bool number = false;
    const int size = args[2].toInt(&number);
    if (!number || size < 1 || size > kMaxSize) return Usage();

    // Rendering into a QImage needs no QGuiApplication, so build machines need
    // no display or platform plugin for this step.
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(QStringLiteral("cannot read %1: %2").arg(in, file.errorString()));
    }
    QSvgRenderer svg(file.readAll());
    if (!svg.isValid()) return Fail(QStringLiteral("%1 is not an SVG drawing").arg(in));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        svg.render(&painter);
    }
    // Nearest colours of Qt's fixed palette, undithered: at 32 px a dither pattern
    // reads as noise, while the few flat bands still look lit.
    if (indexed) {
        image = image.convertToFormat(QImage::Format_Indexed8,
                                      Qt::ThresholdDither | Qt::ThresholdAlphaDither);
    }

    // Fixed so the file's bytes do not depend on the machine's default DPI.
    image.setDotsPerMeterX(kDotsPerMeter96Dpi);
    image.setDotsPerMeterY(kDotsPerMeter96Dpi);

    QImageWriter writer(out, "png");
    if (!writer.write(image)) {
        return Fail(QStringLiteral("cannot write %1: %2").arg(out, writer.errorString()));
    }
    return 0;
}
