/*
 * Checks the 32 by 32 heart and hand drawings pixel by pixel, then the cursor, pixmaps and icon
 * made from them, and last the command-line renderer that turns the SVG into files. The pixel
 * tests share one scheme: a colour predicate such as Red or Clear goes to Where, Count or
 * Unfenced, which walk the image through At. Hearts drawn at other sizes are compared with
 * DrawnHeart by mean difference instead. The tests share no state; each loads the images it needs.
 */
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iterator>

#include "support/image_difference.h"
#include "window/art/hand_cursor.h"
#include "window/art/heart_icon.h"

namespace {

using yuanfen::LoadHandCursorImage;
using yuanfen::LoadHeartImage;
using yuanfen::test::DrawnHeart;
using yuanfen::test::MeanDifference;

// Outside the image counts as clear, so a drawing touching the border fails outline checks.
QRgb At(const QImage& image, QPoint p) {
    // QImage::pixel has no meaningful answer for a point outside the image, and Unfenced asks for
    // such points when a drawing reaches the border.
    return image.rect().contains(p) ? image.pixel(p) : qRgba(0, 0, 0, 0);
}

// The points of area whose colour passes test, in reading order.
QList<QPoint> Where(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) {
    QList<QPoint> found;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. QRect(0, 0, 2,
    // 2) visits rows 0 and 1 and columns 0 and 1, four points.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(At(image, {x, y}))) found.append({x, y});
        }
    }
    return found;
}

int Count(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) {
    return static_cast<int>(Where(image, area, test).size());
}

// A pixel with alpha from 1 to 254 is neither Opaque nor Clear, so half-transparent edges fail
// both tests.
bool Opaque(QRgb c) { return qAlpha(c) == 255; }
bool Clear(QRgb c) { return qAlpha(c) == 0; }
// Red and Green exclude each other: Red wants red at 150 or more and green below 90, while Green
// wants green above red.
bool Red(QRgb c) { return Opaque(c) && qRed(c) >= 150 && qGreen(c) < 90 && qBlue(c) < 90; }
// Green must lead both other channels by more than 40. (60, 120, 70) passes, as 120 is above 100
// and 110, but is too dark for BrightGreen.
bool Green(QRgb c) { return Opaque(c) && qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; }
bool BrightGreen(QRgb c) { return Green(c) && qGreen(c) >= 150; }
// qRgb gives alpha 255, so a clear pixel stored as (0, 0, 0, 0) is not Black.
bool Black(QRgb c) { return c == qRgb(0, 0, 0); }
bool White(QRgb c) { return c == qRgb(255, 255, 255); }

// A pixel of colour whose four neighbours do not all pass fence: a gap in an outline.
QList<QPoint> Unfenced(const QImage& image, const std::function<bool(QRgb)>& colour,
                       const std::function<bool(QRgb)>& fence) {
    // Diagonal neighbours are left out, so an outline whose pixels meet only at their corners
    // still counts as closed. The fence has to accept colour itself as well, since pixels inside a
    // filled shape border each other.
    const QPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    QList<QPoint> gaps;
    for (const QPoint p : Where(image, image.rect(), colour)) {
        if (!std::all_of(std::begin(steps), std::end(steps),
                         [&](QPoint step) { return fence(At(image, p + step)); })) {
            gaps.append(p);
        }
    }
    return gaps;
}

// The image an .h of the renderer holds: its words, row by row, read here by
// hand rather than by compiling it. A null image when the count is wrong.
QImage ReadArgbArray(const QString& path, QSize size) {
    QFile file(path);
    // An unreadable file gives the same null image as a wrong count, and the caller's size check
    // catches both.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromLatin1(file.readAll());
    QList<QRgb> words;
    // Exactly eight lower-case digits make a word. Any other spelling goes unmatched, and the
    // count below then comes out wrong.
    const QRegularExpression word(QStringLiteral("0x([0-9a-f]{8})"));
    for (auto match = word.globalMatch(text); match.hasNext();) {
        words.append(match.next().captured(1).toUInt(nullptr, 16));
    }
    // The words must fill the image exactly: a 64 by 64 drawing needs 4096. This also keeps the
    // index in the loop below within the list.
    if (words.size() != qsizetype(size.width()) * size.height()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        // In a 64 pixel wide image the point (3, 2) takes word 2 * 64 + 3 = 131.
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, words[y * size.width() + x]);
    }
    return image;
}

}  // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it fills the table for the slot it is named after, which then runs once for each row and
// reads the columns by name with QFETCH.
class ArtTest : public QObject {
    Q_OBJECT

  private slots:
    void imageFormat_data();
    void imageFormat();
    void cornersClear_data();
    void cornersClear();

    void heartPixels_data();
    void heartPixels();
    void heartHasShine();
    void plusPlacement_data();
    void plusPlacement();
    void plusIsOutlined();

    void handPixels_data();
    void handPixels();
    void hotSpotIsOnFingertip();
    void cursorIsBlackAndWhite();
    void cursorOutlineIsClosed();
    void fingerIsNarrowAbovePalm_data();
    void fingerIsNarrowAbovePalm();
    void palmIsWide();

    void conveniencesCarryTheDrawings();
    void heartIsDrawnForThePixelRatio_data();
    void heartIsDrawnForThePixelRatio();
    void windowIconHoldsTheScreensSize();

    void renderer_data();
    void renderer();
};

void ArtTest::imageFormat_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("maxColours");
    // An 8-bit index can tell 256 colours apart, so the heart may use the whole palette, while the
    // hand is held to 16.
    QTest::newRow("heart icon") << LoadHeartImage() << 256;
    QTest::newRow("hand cursor") << LoadHandCursorImage() << 16;
}

void ArtTest::imageFormat() {
    QFETCH(QImage, image);
    QFETCH(int, maxColours);
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    // One colour could not show both a drawing and its clear surroundings.
    QVERIFY(image.colorCount() >= 2);
    QVERIFY(image.colorCount() <= maxColours);
}

void ArtTest::cornersClear_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QRect>("corner");
    const struct {
        const char* name;
        QImage image;
    } images[] = {{"heart", LoadHeartImage()}, {"hand", LoadHandCursorImage()}};
    // Each area is a 2 by 2 block; 30 is the last start that keeps it inside 32 pixels.
    const struct {
        const char* name;
        QRect area;
    } corners[] = {{"top left", {0, 0, 2, 2}},
                   {"top right", {30, 0, 2, 2}},
                   {"bottom left", {0, 30, 2, 2}},
                   {"bottom right", {30, 30, 2, 2}}};
    for (const auto& image : images) {
        for (const auto& corner : corners) {
            // Two images by four corners make eight rows, named like "heart top left".
            QTest::addRow("%s %s", image.name, corner.name) << image.image << corner.area;
        }
    }
}

void ArtTest::cornersClear() {
    QFETCH(QImage, image);
    QFETCH(QRect, corner);
    QCOMPARE(Where(image, corner, [](QRgb c) { return !Clear(c); }), QList<QPoint>{});
}

// How a pixel must look, one value for each predicate that Looks applies. It travels through the
// test table as an int and is cast back in CheckPixel.
enum class Look { Clear, Red, Green, Black, White };

bool Looks(QRgb c, Look look) {
    switch (look) {
        case Look::Clear:
            return Clear(c);
        case Look::Red:
            return Red(c);
        case Look::Green:
            return Green(c);
        case Look::Black:
            return Black(c);
        case Look::White:
            return White(c);
    }
    // Reached only when the int from the table matches no Look, which then fails the check.
    return false;
}

struct PixelRow {
    const char* name;
    QPoint point;
    Look look;
};

// The columns and rows of a table of single pixels and how each must look.
void AddPixelRows(std::initializer_list<PixelRow> rows) {
    // These column names and types must match the QFETCH lines in CheckPixel, which look them up
    // at run time.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("look");
    for (const PixelRow& row : rows) QTest::newRow(row.name) << row.point << int(row.look);
}

// The current row's pixel of image, with its colour in the message when it fails.
void CheckPixel(const QImage& image) {
    // QFETCH reads the row now running, so this helper works only in a test whose table came from
    // AddPixelRows.
    QFETCH(QPoint, point);
    QFETCH(int, look);
    // Read directly and not through At, so the points in the tables must lie inside the image.
    const QRgb c = image.pixel(point);
    // A failure returns from this helper, not from the slot that called it. The callers do nothing
    // afterwards, so no later check runs on a failed pixel.
    QVERIFY2(Looks(c, Look(look)), qPrintable(QStringLiteral("rgba %1 %2 %3 %4")
                                                  .arg(qRed(c))
                                                  .arg(qGreen(c))
                                                  .arg(qBlue(c))
                                                  .arg(qAlpha(c))));
}

void ArtTest::heartPixels_data() {
    // Points are x, then y, from the top left. The arm points lie at 18 and 27 on both axes, so
    // the plus has to span at least ten pixels each way.
    AddPixelRows({
        {"centre", {12, 14}, Look::Red},
        {"left lobe", {4, 12}, Look::Red},
        {"right lobe", {24, 10}, Look::Red},
        {"above the point", {15, 24}, Look::Red},
        {"plus centre", {22, 22}, Look::Green},
        {"plus left arm", {18, 23}, Look::Green},
        {"plus right arm", {27, 23}, Look::Green},
        {"plus top arm", {23, 18}, Look::Green},
        {"plus bottom arm", {23, 27}, Look::Green},
        {"notch between the lobes", {16, 3}, Look::Clear},
        {"above the heart", {16, 0}, Look::Clear},
        {"left of the point", {4, 25}, Look::Clear},
        {"below the point", {16, 31}, Look::Clear},
        {"right of the plus", {31, 22}, Look::Clear},
    });
}

void ArtTest::heartPixels() { CheckPixel(LoadHeartImage()); }

// The gloss: a light patch on the left lobe, where light from the upper left falls.
void ArtTest::heartHasShine() {
    const QImage heart = LoadHeartImage();
    // Light asks for green and blue of 140 or more where Red allows less than 90, so no pixel can
    // be both.
    const auto light = [](QRgb c) { return Opaque(c) && qGreen(c) >= 140 && qBlue(c) >= 140; };
    // This area covers columns 3 to 13. The next check takes its mirror image, columns 18 to 28 of
    // the same rows, where a single light pixel fails.
    QVERIFY(Count(heart, QRect(3, 3, 11, 9), light) >= 3);
    QCOMPARE(Where(heart, QRect(18, 3, 11, 9), light), QList<QPoint>{});
}

void ArtTest::plusPlacement_data() {
    QTest::addColumn<QRect>("quadrant");
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    // The four quadrants tile the image, 256 pixels each. Only this one may hold green, and 256
    // sets no real upper limit on it; the zeros in the other rows keep the plus from spilling
    // over.
    QTest::newRow("lower right") << QRect(16, 16, 16, 16) << 60 << 256;
    QTest::newRow("upper left") << QRect(0, 0, 16, 16) << 0 << 0;
    QTest::newRow("upper right") << QRect(16, 0, 16, 16) << 0 << 0;
    QTest::newRow("lower left") << QRect(0, 16, 16, 16) << 0 << 0;
}

void ArtTest::plusPlacement() {
    QFETCH(QRect, quadrant);
    QFETCH(int, least);
    QFETCH(int, most);
    const int green = Count(LoadHeartImage(), quadrant, Green);
    QVERIFY2(green >= least && green <= most, qPrintable(QString::number(green)));
}

// The bright bars are edged in darker green, so the plus stands off the red.
void ArtTest::plusIsOutlined() {
    const QImage heart = LoadHeartImage();
    // Needed before the outline check: with no bright pixels at all, Unfenced would find nothing
    // to test and the list would be empty.
    QVERIFY(Count(heart, heart.rect(), BrightGreen) >= 30);
    // A bright pixel may touch bright or dark green; one that touches red or a clear pixel is
    // reported.
    QCOMPARE(Unfenced(heart, BrightGreen, Green), QList<QPoint>{});
}

void ArtTest::handPixels_data() {
    // Row 3 pins the finger's whole width: black at columns 5 and 8, white at 6 and 7 between
    // them.
    AddPixelRows({
        {"fingertip", {6, 0}, Look::Black},
        {"beside the fingertip", {5, 0}, Look::Clear},
        {"finger's left edge", {5, 3}, Look::Black},
        {"inside the finger", {6, 3}, Look::White},
        {"inside the finger, right", {7, 3}, Look::White},
        {"finger's right edge", {8, 3}, Look::Black},
        {"palm", {10, 14}, Look::White},
        {"thumb", {2, 11}, Look::White},
        {"wrist edge", {10, 21}, Look::Black},
        {"below the wrist", {10, 23}, Look::Clear},
        {"right of the hand", {25, 10}, Look::Clear},
    });
}

void ArtTest::handPixels() { CheckPixel(LoadHandCursorImage()); }

void ArtTest::hotSpotIsOnFingertip() {
    QCOMPARE(yuanfen::HandCursorHotSpot(), QPoint(6, 0));
    // Nothing above or beside the tip, so the click lands where the finger points.
    QCOMPARE(Where(LoadHandCursorImage(), QRect(0, 0, 32, 1), Opaque),
             (QList<QPoint>{{6, 0}, {7, 0}}));
}

void ArtTest::cursorIsBlackAndWhite() {
    const QImage hand = LoadHandCursorImage();
    // Looks for what is not allowed, so a grey or half-transparent pixel left by smoothing fails.
    QCOMPARE(Where(hand, hand.rect(), [](QRgb c) { return !Clear(c) && !Black(c) && !White(c); }),
             QList<QPoint>{});
    // An entirely clear image would pass the check above; these two counts rule it out.
    QVERIFY(Count(hand, hand.rect(), Black) >= 40);
    QVERIFY(Count(hand, hand.rect(), White) >= 100);
}

void ArtTest::cursorOutlineIsClosed() {
    // White may border black or more white, both opaque. A clear pixel beside a white one is the
    // gap this finds.
    QCOMPARE(Unfenced(LoadHandCursorImage(), White, Opaque), QList<QPoint>{});
}

void ArtTest::fingerIsNarrowAbovePalm_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<QPoint>>("drawn");
    // The tip is two pixels wide and the finger below it four, which rounds the end.
    QTest::newRow("0") << 0 << QList<QPoint>{{6, 0}, {7, 0}};
    QTest::newRow("1") << 1 << QList<QPoint>{{5, 1}, {6, 1}, {7, 1}, {8, 1}};
    QTest::newRow("4") << 4 << QList<QPoint>{{5, 4}, {6, 4}, {7, 4}, {8, 4}};
}

void ArtTest::fingerIsNarrowAbovePalm() {
    QFETCH(int, row);
    QFETCH(QList<QPoint>, drawn);
    // All 32 columns of the row are searched, so an opaque pixel away from the finger fails as
    // well.
    QCOMPARE(Where(LoadHandCursorImage(), QRect(0, row, 32, 1), Opaque), drawn);
}

void ArtTest::palmIsWide() {
    // Sixteen opaque pixels, against four across the finger in row 4. They are only counted, so
    // this does not show that they touch.
    QCOMPARE(Count(LoadHandCursorImage(), QRect(0, 13, 32, 1), Opaque), 16);
}

void ArtTest::conveniencesCarryTheDrawings() {
    const QCursor cursor = yuanfen::HandCursor();
    // A cursor built from a picture reports this shape, while one that fell back to a standard
    // shape would not.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(6, 0));
    // QImage treats images of different formats as unequal, and the drawing is indexed while a
    // pixmap need not be, so both sides are brought to one format first.
    QCOMPARE(cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             LoadHandCursorImage().convertToFormat(QImage::Format_ARGB32));

    const QPixmap pixmap = yuanfen::HeartPixmap();
    QCOMPARE(pixmap.size(), QSize(32, 32));
    // Two points are enough to tell the heart from a blank or filled pixmap: a clear corner and
    // the red centre.
    QVERIFY(Clear(pixmap.toImage().pixel(0, 0)));
    QVERIFY(Red(pixmap.toImage().pixel(12, 14)));
}

// On a denser screen the heart keeps its 32 logical pixels but is drawn with
// the screen's own, as the SVG draws at that size, not the 32 px one smoothed
// up (which differs from it by 15 or more on this measure).
void ArtTest::heartIsDrawnForThePixelRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("pixels");
    // Each pixel count is 32 times the ratio, so 1.25 gives 40 and 0.5 gives 16.
    QTest::newRow("0.5") << qreal(0.5) << 16;
    QTest::newRow("1.25") << qreal(1.25) << 40;
    QTest::newRow("1.5") << qreal(1.5) << 48;
    QTest::newRow("1.75") << qreal(1.75) << 56;
    QTest::newRow("2") << qreal(2) << 64;
    QTest::newRow("2.5") << qreal(2.5) << 80;
    QTest::newRow("3") << qreal(3) << 96;
    QTest::newRow("4, above the largest picture") << qreal(4) << 128;
}

void ArtTest::heartIsDrawnForThePixelRatio() {
    QFETCH(qreal, ratio);
    QFETCH(int, pixels);
    const QPixmap heart = yuanfen::HeartPixmap(ratio);
    // size() counts device pixels and deviceIndependentSize() divides them by the ratio: 80 at 2.5
    // is 32 again. Without the ratio set on the pixmap the heart would show at 80 logical pixels.
    QCOMPARE(heart.size(), QSize(pixels, pixels));
    QCOMPARE(heart.devicePixelRatio(), ratio);
    QCOMPARE(heart.deviceIndependentSize(), QSizeF(32, 32));
    const double difference = MeanDifference(heart.toImage(), DrawnHeart(pixels));
    QVERIFY2(difference < 6, qPrintable(QString::number(difference)));
}

void ArtTest::windowIconHoldsTheScreensSize() {
    // From a pixmap at ratio 1 the icon holds the 32 pixel picture alone, with no second copy.
    QCOMPARE(yuanfen::HeartIcon(yuanfen::HeartPixmap(1)).availableSizes(),
             QList<QSize>{QSize(32, 32)});
    const QIcon icon = yuanfen::HeartIcon(yuanfen::HeartPixmap(2));
    const QList<QSize> sizes = icon.availableSizes();
    // Asks only that both sizes are there, so further sizes would not fail it.
    QVERIFY2(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(64, 64)),
             qPrintable(QString::number(sizes.size())));
    const QImage large = icon.pixmap(QSize(64, 64)).toImage();
    // QIcon scales pictures down but not up, so without a stored picture of at least 64 pixels
    // this size could not come back.
    QCOMPARE(large.size(), QSize(64, 64));
    QVERIFY2(MeanDifference(large, DrawnHeart(64)) < 6, "the 64 px icon is not the drawing");
    const QImage small = icon.pixmap(QSize(32, 32)).toImage();
    // Exact equality, not a mean difference: the small picture has to be the embedded drawing
    // itself and not the 64 pixel one scaled down.
    QCOMPARE(small.convertToFormat(QImage::Format_ARGB32),
             LoadHeartImage().convertToFormat(QImage::Format_ARGB32));
}

// The build-time renderer that makes the embedded and the installed icons.
// "OUT/" in an argument stands for a fresh temporary folder, and "GONE/" in an
// argument or the message for a folder in it that the test made sure is not there.
void ArtTest::renderer_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("declaration");
    const QString svg = QStringLiteral(YUANFEN_HEART_SVG);
    const QString usage = QStringLiteral(
        "usage: yuanfen-render-icon [--indexed] IN.svg OUT.png|OUT.xpm|OUT.h SIZE\n");
    // A row for a run that must succeed: exit code 0 and nothing on stderr. Left out, declaration
    // is empty and the text of the output file is not looked at.
    const auto ok = [](const char* name, const QStringList& args, QSize size, int format,
                       const QString& declaration = {}) {
        QTest::newRow(name) << args << 0 << QString() << size << format << declaration;
    };
    // A row for a run that must fail. The size, format and declaration only fill their columns,
    // since the test returns before comparing them.
    const auto fails = [](const char* name, const QStringList& args, int exitCode,
                          const QString& message) {
        QTest::newRow(name) << args << exitCode << message << QSize() << 0 << QString();
    };
    ok("full colour 48", {svg, "OUT/icon.png", "48"}, {48, 48}, QImage::Format_ARGB32);
    ok("full colour 128", {svg, "OUT/icon.png", "128"}, {128, 128}, QImage::Format_ARGB32);
    ok("indexed png 32", {"--indexed", svg, "OUT/icon.png", "32"}, {32, 32},
       QImage::Format_Indexed8);
    ok("indexed xpm 32", {"--indexed", svg, "OUT/heart.xpm", "32"}, {32, 32},
       QImage::Format_Indexed8, "static const char* const heart_xpm[] = {");
    // A hyphen cannot stand in a C name, so heart-32 has to become heart_32 in the declaration;
    // the array row for heart-2x asks the same.
    ok("xpm name made a C name", {"--indexed", svg, "OUT/heart-32.xpm", "32"}, {32, 32},
       QImage::Format_Indexed8, "static const char* const heart_32_xpm[] = {");
    ok("argb array 64", {svg, "OUT/heart_64.h", "64"}, {64, 64},
       QImage::Format_ARGB32_Premultiplied, "static const unsigned int heart_64_argb[] = {");
    ok("argb array name made a C name", {svg, "OUT/heart-2x.h", "48"}, {48, 48},
       QImage::Format_ARGB32_Premultiplied, "static const unsigned int heart_2x_argb[] = {");
    // Exit code 2 goes with arguments the renderer refuses and is paired with the usage text; exit
    // code 1 goes with a file it cannot read, understand or write.
    fails("no arguments", {}, 2, usage);
    fails("only the switch", {"--indexed"}, 2, usage);
    fails("no size", {svg, "OUT/icon.png"}, 2, usage);
    fails("size 0", {svg, "OUT/icon.png", "0"}, 2, usage);
    fails("size too large", {svg, "OUT/icon.png", "1025"}, 2, usage);
    // Digits followed by other text must be refused, not read as 32.
    fails("size not a number", {svg, "OUT/icon.png", "32px"}, 2, usage);
    fails("unknown output kind", {svg, "OUT/icon.gif", "32"}, 2, usage);
    fails("argb array is never indexed", {"--indexed", svg, "OUT/icon.h", "32"}, 2, usage);
    fails("missing drawing", {"GONE/heart.svg", "OUT/icon.png", "32"}, 1,
          "yuanfen-render-icon: cannot read GONE/heart.svg: No such file or directory\n");
    // The macro is joined to the literals around it at compile time, so it has to be a string
    // literal itself.
    fails("not a drawing", {YUANFEN_NOT_SVG, "OUT/icon.png", "32"}, 1,
          "yuanfen-render-icon: " YUANFEN_NOT_SVG " is not an SVG drawing\n");
    // The expected text stops before the system's reason, which is left open; the test looks for
    // it inside stderr, so the rest of the line does not matter.
    fails("unwritable png", {svg, "GONE/icon.png", "32"}, 1,
          "yuanfen-render-icon: cannot write GONE/icon.png: ");
    fails("unwritable xpm", {svg, "GONE/icon.xpm", "32"}, 1,
          "yuanfen-render-icon: cannot write GONE/icon.xpm: ");
    fails("unwritable argb array", {svg, "GONE/icon.h", "32"}, 1,
          "yuanfen-render-icon: cannot write GONE/icon.h: ");
}

void ArtTest::renderer() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QSize, size);
    QFETCH(int, format);
    QFETCH(QString, declaration);
    // Removes the folder and its contents when the function ends, including the early returns a
    // failed check makes.
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString gone = dir.filePath(QStringLiteral("gone"));
    // The unwritable rows depend on this folder being absent; if it existed, the renderer could
    // write there and succeed.
    QVERIFY(!QFileInfo::exists(gone));
    // The renderer names the path it was given, so the expected message needs the same replacement
    // as the arguments.
    message.replace(QStringLiteral("GONE/"), gone + u'/');
    QString out;
    for (QString& arg : args) {
        arg.replace(QStringLiteral("GONE/"), gone + u'/');
        // Only an argument that begins with OUT/ names the output. mid(4) drops those four
        // characters, so OUT/icon.png becomes icon.png in the temporary folder, and out keeps the
        // path for reading the result back.
        if (!arg.startsWith(QStringLiteral("OUT/"))) continue;
        arg = dir.filePath(arg.mid(4));
        out = arg;
    }

    QProcess renderer;
    renderer.start(QStringLiteral(YUANFEN_RENDER_ICON), args);
    // Also false when the program could not be started or ran past Qt's default wait.
    QVERIFY(renderer.waitForFinished());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(renderer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(renderer.exitCode(), exitCode);
    const QString err = QString::fromLocal8Bit(renderer.readAllStandardError());
    if (exitCode != 0) {
        // Qt's own warnings about a broken file may come first.
        QVERIFY2(err.contains(message), qPrintable(err));
        return;
    }
    // A successful run has to be silent, so even a warning from Qt fails here.
    QCOMPARE(err, QString());
    const QImage image =
        out.endsWith(QStringLiteral(".h")) ? ReadArgbArray(out, size) : QImage(out);
    // A file that could not be read gives a null image, which stops here before the pixel checks.
    QCOMPARE(image.size(), size);
    QCOMPARE(int(image.format()), format);
    QVERIFY(Clear(image.pixel(0, 0)));
    // The heart's centre (12, 14) and, below, the plus's centre (22, 22), scaled from 32 pixels:
    // at 48 they are (18, 21) and (33, 33). Multiplying before dividing matters, as 12 / 32 in
    // integers is 0.
    QVERIFY(Red(image.pixel(size.width() * 12 / 32, size.height() * 14 / 32)));
    QVERIFY(Green(image.pixel(size.width() * 22 / 32, size.height() * 22 / 32)));
    // Only the XPM and array rows set this; it checks the C name in the file's text, which the
    // loaded image does not show.
    if (!declaration.isEmpty()) {
        QFile source(out);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY2(source.readAll().contains(declaration.toLatin1()), qPrintable(declaration));
    }
}

QTEST_MAIN(ArtTest)
#include "art_test.moc"
