// Renders the heart's SVG at build time, so the program itself neither links
// QtSvg nor draws anything when it starts. An .xpm or .h output is C source
// the program compiles in: Qt reads an XPM array directly, where reading a
// PNG would first look through every image-format plugin on the machine; an
// .h holds the premultiplied ARGB pixels themselves, which a QImage wraps
// with no decoding at all, for the larger full-colour pictures.
// Usage: yuanfen-render-icon [--indexed] IN.svg OUT.png|OUT.xpm|OUT.h SIZE
//   --indexed  reduces the picture to 256 colours with Qt's own conversion
//              (not for .h, whose pixels are 32-bit)
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

namespace {

constexpr int kMaxSize = 1024;
constexpr int kDotsPerMeter96Dpi = 3780;

int Usage() {
    std::fprintf(stderr,
                 "usage: yuanfen-render-icon [--indexed] IN.svg OUT.png|OUT.xpm|OUT.h SIZE\n");
    return 2;
}

int Fail(const QString& what) {
    std::fprintf(stderr, "yuanfen-render-icon: %s\n", qPrintable(what));
    return 1;
}

QImage Render(QSvgRenderer& svg, int size, bool indexed) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        svg.render(&painter);
    }
    // Nearest colours of Qt's fixed palette, undithered: at 32 px a dither
    // pattern reads as noise, while the few flat bands still look lit.
    if (indexed) {
        image = image.convertToFormat(QImage::Format_Indexed8,
                                      Qt::ThresholdDither | Qt::ThresholdAlphaDither);
    }
    // Fixed so a PNG's bytes do not depend on the machine's default DPI.
    image.setDotsPerMeterX(kDotsPerMeter96Dpi);
    image.setDotsPerMeterY(kDotsPerMeter96Dpi);
    return image;
}

// The C name of an array made from the file out: its base name, then kind.
QString ArrayName(const QString& out, const char* kind) {
    QString name = QFileInfo(out).completeBaseName() + QLatin1Char('_') + QLatin1String(kind);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return name;
}

// The pixels as 32-bit words, so the array reads the same on either byte order.
QByteArray ArgbSource(const QImage& image, const QString& out) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray text = QStringLiteral("// %1 x %2 premultiplied ARGB32 pixels, row by row.\n")
                          .arg(argb.width())
                          .arg(argb.height())
                          .toLatin1();
    text += "static const unsigned int " + ArrayName(out, "argb").toLatin1() + "[] = {\n";
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            text += QByteArray::number(row[x], 16).rightJustified(8, '0').prepend("0x");
            text += (x + 1) % 8 == 0 ? ",\n" : ", ";
        }
    }
    text += "};\n";
    return text;
}

// Qt writes the array as "static char *dummy[]", which C++ will not compile;
// the program includes it as "<file name>_xpm", as it does its other XPM.
QByteArray XpmSource(const QImage& image, const QString& out, QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "xpm");
    // Qt's XPM writer keeps transparency only from a 32-bit image.
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
        *error = writer.errorString();
        return {};
    }
    const QString name = ArrayName(out, "xpm");
    QString text = QString::fromLatin1(buffer.data());
    const QRegularExpression declaration(QStringLiteral("static char \\*\\w+\\[\\] *= *\\{"));
    if (!text.contains(declaration)) {
        *error = QStringLiteral("Qt's XPM writer gave no array to rename");
        return {};
    }
    text.replace(declaration, QStringLiteral("static const char* const %1[] = {").arg(name));
    return text.toLatin1();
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
    const bool xpm = out.endsWith(QStringLiteral(".xpm"));
    const bool argb = out.endsWith(QStringLiteral(".h"));
    if (!xpm && !argb && !out.endsWith(QStringLiteral(".png"))) return Usage();
    if (argb && indexed) return Usage();
    bool number = false;
    const int size = args[2].toInt(&number);
    if (!number || size < 1 || size > kMaxSize) return Usage();

    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(QStringLiteral("cannot read %1: %2").arg(in, file.errorString()));
    }
    // Rendering into a QImage needs no QGuiApplication, so build machines need
    // no display or platform plugin for this step.
    QSvgRenderer svg(file.readAll());
    if (!svg.isValid()) return Fail(QStringLiteral("%1 is not an SVG drawing").arg(in));
    const QImage image = Render(svg, size, indexed);

    if (xpm || argb) {
        QString error;
        const QByteArray source = argb ? ArgbSource(image, out) : XpmSource(image, out, &error);
        if (source.isEmpty()) return Fail(QStringLiteral("cannot make %1: %2").arg(out, error));
        QSaveFile save(out);
        if (!save.open(QIODevice::WriteOnly) || save.write(source) != source.size() ||
            !save.commit()) {
            return Fail(QStringLiteral("cannot write %1: %2").arg(out, save.errorString()));
        }
        return 0;
    }
    QImageWriter writer(out, "png");
    if (!writer.write(image)) {
        return Fail(QStringLiteral("cannot write %1: %2").arg(out, writer.errorString()));
    }
    return 0;
}
