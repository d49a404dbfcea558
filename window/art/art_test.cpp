#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "window/art/hand_cursor.h"
#include "window/art/heart_icon.h"

namespace {

using yuanfen::DrawHandCursor;
using yuanfen::DrawHeartIcon;

// Outside the image counts as clear, so a drawing touching the border fails outline checks.
QRgb At(const QImage& image, QPoint p) {
    return image.rect().contains(p) ? image.pixel(p) : qRgba(0, 0, 0, 0);
}

int Count(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

bool Opaque(QRgb c) { return qAlpha(c) == 255; }
bool Clear(QRgb c) { return qAlpha(c) == 0; }
bool Red(QRgb c) { return Opaque(c) && qRed(c) >= 170 && qGreen(c) < 90 && qBlue(c) < 90; }
bool Green(QRgb c) {
    return qAlpha(c) >= 128 && qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40;
}
bool BrightGreen(QRgb c) { return Green(c) && qGreen(c) >= 150; }
bool Black(QRgb c) { return c == qRgb(0, 0, 0); }
bool White(QRgb c) { return c == qRgb(255, 255, 255); }

const QPoint kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

}  // namespace

class ArtTest : public QObject {
    Q_OBJECT

  private slots:
    void imageFormat_data();
    void imageFormat();
    void cornersClear_data();
    void cornersClear();

    void heartBodyIsRed();
    void heartHasShine();
    void heartKeepsSoftEdge();
    void heartGradientIsSmooth();
    void plusPlacement_data();
    void plusPlacement();
    void plusIsOutlined();

    void hotSpotIsOnFingertip();
    void topRowIsOnlyFingertip();
    void cursorIsBlackAndWhite();
    void cursorOutlineIsClosed();
    void fingerIsNarrowAbovePalm();

    void conveniencesCarryTheDrawings();
};

void ArtTest::imageFormat_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("maxColours");
    QTest::newRow("heart icon") << DrawHeartIcon() << 256;
    QTest::newRow("hand cursor") << DrawHandCursor() << 16;
}

void ArtTest::imageFormat() {
    QFETCH(QImage, image);
    QFETCH(int, maxColours);
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QVERIFY(image.colorCount() >= 2);
    QVERIFY(image.colorCount() <= maxColours);
}

void ArtTest::cornersClear_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QRect>("corner");
    const struct {
        const char* name;
        QImage image;
    } images[] = {{"heart", DrawHeartIcon()}, {"hand", DrawHandCursor()}};
    const struct {
        const char* name;
        QRect area;
    } corners[] = {{"top left", {0, 0, 2, 2}},
                   {"top right", {30, 0, 2, 2}},
                   {"bottom left", {0, 30, 2, 2}},
                   {"bottom right", {30, 30, 2, 2}}};
    for (const auto& image : images) {
        for (const auto& corner : corners) {
            QTest::addRow("%s %s", image.name, corner.name) << image.image << corner.area;
        }
    }
}

void ArtTest::cornersClear() {
    QFETCH(QImage, image);
    QFETCH(QRect, corner);
    QCOMPARE(Count(image, corner, Clear), corner.width() * corner.height());
}

void ArtTest::heartBodyIsRed() {
    const QImage heart = DrawHeartIcon();
    // Between the shine and the plus, clear of the outline.
    const QRect body(8, 11, 8, 6);
    QCOMPARE(Count(heart, body, Red), body.width() * body.height());
}

void ArtTest::heartHasShine() {
    const QImage heart = DrawHeartIcon();
    const QRect leftLobe(3, 3, 11, 9);
    const QRgb mid = heart.pixel(12, 14);
    QVERIFY(Red(mid));
    const int lighter = Count(heart, leftLobe, [mid](QRgb c) {
        return Opaque(c) && qGreen(c) >= qGreen(mid) + 120 && qBlue(c) >= qBlue(mid) + 120;
    });
    QVERIFY2(lighter >= 3, qPrintable(QString::number(lighter)));
    const QRect rightLobe(18, 3, 11, 9);
    QCOMPARE(Count(heart, rightLobe, [](QRgb c) { return qGreen(c) >= 180; }), 0);
}

void ArtTest::heartKeepsSoftEdge() {
    const QImage heart = DrawHeartIcon();
    const int partial =
        Count(heart, heart.rect(), [](QRgb c) { return qAlpha(c) > 16 && qAlpha(c) < 240; });
    QVERIFY2(partial >= 20, qPrintable(QString::number(partial)));
}

// A fixed colour cube would leave the body a few shades apart, dithered against each other.
void ArtTest::heartGradientIsSmooth() {
    const QImage heart = DrawHeartIcon();
    const QRect body(5, 12, 11, 6);
    QSet<QRgb> shades;
    for (int y = body.top(); y <= body.bottom(); ++y) {
        for (int x = body.left(); x <= body.right(); ++x) {
            const QRgb a = heart.pixel(x, y), b = heart.pixel(x + 1, y);
            if (Red(a)) shades.insert(a);
            if (!Red(a) || !Red(b)) continue;
            const int step = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b));
            QVERIFY2(step <= 24,
                     qPrintable(QStringLiteral("step %1 at %2,%3").arg(step).arg(x).arg(y)));
        }
    }
    QVERIFY2(shades.size() >= 12, qPrintable(QString::number(shades.size())));
}

void ArtTest::plusPlacement_data() {
    QTest::addColumn<QRect>("quadrant");
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    QTest::newRow("lower right") << QRect(16, 16, 16, 16) << 60 << 256;
    QTest::newRow("upper left") << QRect(0, 0, 16, 16) << 0 << 0;
    QTest::newRow("upper right") << QRect(16, 0, 16, 16) << 0 << 0;
    QTest::newRow("lower left") << QRect(0, 16, 16, 16) << 0 << 0;
}

void ArtTest::plusPlacement() {
    QFETCH(QRect, quadrant);
    QFETCH(int, least);
    QFETCH(int, most);
    const int green = Count(DrawHeartIcon(), quadrant, Green);
    QVERIFY2(green >= least && green <= most, qPrintable(QString::number(green)));
}

void ArtTest::plusIsOutlined() {
    const QImage heart = DrawHeartIcon();
    QVERIFY(Count(heart, heart.rect(), BrightGreen) >= 30);
    for (int y = 0; y < heart.height(); ++y) {
        for (int x = 0; x < heart.width(); ++x) {
            if (!BrightGreen(heart.pixel(x, y))) continue;
            for (const QPoint step : kSteps) {
                const QRgb next = At(heart, QPoint(x, y) + step);
                QVERIFY2(Green(next) && Opaque(next),
                         qPrintable(QStringLiteral("bare plus at %1,%2").arg(x).arg(y)));
            }
        }
    }
}

void ArtTest::hotSpotIsOnFingertip() {
    const QPoint hot = yuanfen::HandCursorHotSpot();
    QCOMPARE(hot, QPoint(6, 0));
    QVERIFY(Opaque(DrawHandCursor().pixel(hot)));
}

void ArtTest::topRowIsOnlyFingertip() {
    const QImage hand = DrawHandCursor();
    for (int x = 0; x < hand.width(); ++x) {
        const bool nearTip = std::abs(x - yuanfen::HandCursorHotSpot().x()) <= 2;
        if (!nearTip) QVERIFY2(Clear(hand.pixel(x, 0)), qPrintable(QString::number(x)));
    }
}

void ArtTest::cursorIsBlackAndWhite() {
    const QImage hand = DrawHandCursor();
    QCOMPARE(Count(hand, hand.rect(), [](QRgb c) { return Clear(c) || Black(c) || White(c); }),
             hand.width() * hand.height());
    QVERIFY(Count(hand, hand.rect(), Black) >= 40);
    QVERIFY(Count(hand, hand.rect(), White) >= 100);
}

void ArtTest::cursorOutlineIsClosed() {
    const QImage hand = DrawHandCursor();
    for (int y = 0; y < hand.height(); ++y) {
        for (int x = 0; x < hand.width(); ++x) {
            if (!White(hand.pixel(x, y))) continue;
            for (const QPoint step : kSteps) {
                QVERIFY2(Opaque(At(hand, QPoint(x, y) + step)),
                         qPrintable(QStringLiteral("open outline at %1,%2").arg(x).arg(y)));
            }
        }
    }
}

void ArtTest::fingerIsNarrowAbovePalm() {
    const QImage hand = DrawHandCursor();
    auto width = [&hand](int y) { return Count(hand, QRect(0, y, hand.width(), 1), Opaque); };
    for (int y = 0; y <= 4; ++y) {
        QVERIFY2(width(y) >= 2 && width(y) <= 4, qPrintable(QString::number(y)));
        QVERIFY(Opaque(hand.pixel(yuanfen::HandCursorHotSpot().x(), y)));
    }
    int widest = 0;
    for (int y = 5; y < hand.height(); ++y) widest = std::max(widest, width(y));
    QVERIFY2(widest >= 12, qPrintable(QString::number(widest)));
}

void ArtTest::conveniencesCarryTheDrawings() {
    const QCursor cursor = yuanfen::HandCursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), yuanfen::HandCursorHotSpot());
    QCOMPARE(cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             DrawHandCursor().convertToFormat(QImage::Format_ARGB32));

    const QPixmap pixmap = yuanfen::HeartPixmap();
    QCOMPARE(pixmap.size(), QSize(32, 32));
    QVERIFY(Clear(pixmap.toImage().pixel(0, 0)));
    const QIcon icon = yuanfen::HeartIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
}

QTEST_MAIN(ArtTest)
#include "art_test.moc"
