// The main window on Qt's offscreen platform: what a user would see and get.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleFactory>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "box/box.h"
#include "box/texts.h"
#include "support/image_difference.h"
#include "window/art/hand_cursor.h"
#include "window/art/heart_icon.h"
#include "window/fmain.h"

using namespace yuanfen;

namespace {

using yuanfen::test::DrawnHeart;
using yuanfen::test::MeanDifference;

// Passes the length explicitly, so a view needs no terminating NUL. It lets the program's UTF-16
// texts be compared and searched as QString.
QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Records every box and page instead of showing them; a test may hook a box.
struct Seen {
    // Kept in the order of showing, which tests of nested calculations rely on.
    std::vector<Box> boxes;
    std::vector<QUrl> urls;
    std::function<void(const Box&)> onBox;
};

// Returns at once where a real box would wait for an answer, so a test can read the record right
// after a click. The window owns this object, but the record belongs to the test: declare Seen
// before the window, so that it is destroyed after it.
class FakeDesktop : public Desktop {
  public:
    explicit FakeDesktop(Seen& seen) : seen_(seen) {}
    void ShowMessageBox(QWidget*, const Box& box) override {
        seen_.boxes.push_back(box);
        // The box is recorded before the hook runs, so the hook already finds it in boxes. Calling
        // an empty std::function would throw, hence the check.
        if (seen_.onBox) seen_.onBox(box);
    }
    void OpenUrl(const QUrl& url) override { seen_.urls.push_back(url); }

  private:
    Seen& seen_;
};

// The desktop is handed over to the window, and the caller keeps only its Seen. The window is
// shown here because the tests grab it, focus its controls and ask whether it is visible. An error
// while starting up is already in seen.boxes on return.
std::unique_ptr<FMain> MakeWindow(Seen& seen, TableBuilder build = {}) {
    auto window = std::make_unique<FMain>(std::make_unique<FakeDesktop>(seen), std::move(build));
    window->show();
    return window;
}

// Finds a control by its object name at any depth below the window. A missing name, or a child of
// another class than T, ends the whole program through qFatal, so callers use the result without a
// null check. The window keeps ownership.
template <typename T = QWidget>
T* Child(const FMain& window, const char* name) {
    T* child = window.findChild<T*>(QLatin1String(name));
    if (!child) qFatal("no child %s", name);
    return child;
}

// Builds the whole expected box, with the CR LF pairs of the program's own text. Index 14 gives
// "缘分指数: 14%", an empty line and then the verdict.
Box ResultFor(std::int16_t index, std::u16string_view verdict) {
    return {u"缘分指数: " + QString::number(index).toStdU16String() + u"%\r\n\r\n" +
                std::u16string(verdict),
            u"缘分测试 - 测试结果", BoxIcon::Information};
}

// Spelled out here rather than taken from the program, so a change of wording there makes the
// comparisons fail.
Box MergeErrorBox() {
    return {u"合并出错, 请检查输入是否正确.\r\n也许你应该全填中文名, 或者全填英文名.", u"出错啦...",
            BoxIcon::Warning};
}

// How many characters of text that font, with Qt's fallbacks, draws as the
// empty box of a missing glyph (glyph 0); -1 when it draws nothing at all.
int MissingGlyphs(const QString& text, const QFont& font) {
    // One line with no width set is enough, since only the glyphs chosen matter and not where they
    // fall.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Without this, a text for which nothing is drawn would count 0 missing glyphs and pass the
    // checks that expect 0.
    if (runs.isEmpty()) return -1;
    int missing = 0;
    for (const QGlyphRun& run : runs) missing += int(run.glyphIndexes().count(0));
    return missing;
}

// Runs answer on the modal box once it is up, from the event loop it runs in.
void WhenTheBoxIsUp(std::function<void(QMessageBox*)> answer) {
    // Call this before the call that shows the box. That call blocks in an event loop of its own,
    // and the zero timer can fire only from there, when the box is already the active modal
    // widget.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ends the program at once, since answer would otherwise be handed a null pointer.
        if (!box) qFatal("no modal box is up");
        answer(box);
    });
}

// A style that, as Qt's generic Unix theme does, puts a picture on every
// button of a dialog.
class PicturesOnButtons : public QProxyStyle {
  public:
    // QProxyStyle takes ownership of the Fusion style created here and passes on to it whatever is
    // not overridden below.
    PicturesOnButtons() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // This hint asks for pictures on dialog buttons, and the next one asks for buttons that
        // are not centred. Both are the opposite of what the test of the OK button expects, so
        // that test passes only if the box overrules the style.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        if (hint == SH_MessageBox_CenterButtons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Only the OK button's picture is replaced. Making it here means the test does not depend
        // on whether an icon theme is installed.
        if (pixmap != SP_DialogOkButton) return QProxyStyle::standardIcon(pixmap, option, widget);
        QPixmap arrow(16, 16);
        arrow.fill(Qt::green);
        return QIcon(arrow);
    }
};

// How many lines Qt's own line breaking makes of text in font at width.
int LinesAt(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    int lines = 0;
    // setLineWidth decides how much text a line takes, so it has to come before the next
    // createLine, which continues where that line ended. The loop stops at the invalid line
    // returned once the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one named before it. Each test makes its own windows, so what can leak from one to the next is
// application-wide state such as the clipboard and the style.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Rectangles are in logical pixels, relative to each control's parent. The panel is 145 high
    // in a window of 137, so its lower edge is cut off, and the credit text lies inside the band:
    // 107 to 121 within 101 to 123.
    void controlsSitWhereTheyAreDrawn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("shpLeft") << "shpLeft" << QRect(0, 0, 105, 145);
        QTest::newRow("lblBoyName") << "lblBoyName" << QRect(117, 19, 65, 17);
        QTest::newRow("lblGirlName") << "lblGirlName" << QRect(117, 52, 65, 17);
        QTest::newRow("imgLeft") << "imgLeft" << QRect(16, 16, 41, 41);
        QTest::newRow("lblBack") << "lblBack" << QRect(0, 101, 105, 23);
        QTest::newRow("lblPresent") << "lblPresent" << QRect(0, 107, 105, 15);
        QTest::newRow("txtBoyName") << "txtBoyName" << QRect(179, 16, 193, 18);
        QTest::newRow("txtGirlName") << "txtGirlName" << QRect(179, 49, 193, 18);
        QTest::newRow("cmdCalc") << "cmdCalc" << QRect(179, 99, 193, 25);
    }
    void controlsSitWhereTheyAreDrawn() {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        Seen seen;
        const auto window = MakeWindow(seen);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid for the whole call to Child.
        QCOMPARE(Child(*window, name.toLatin1().constData())->geometry(), pixels);
    }

    // The points share one column and differ in height. Row 103 is in the band but above the
    // credit, row 110 is in both, and row 130 is below the band where only the panel is left. A
    // wrong stacking order would hide one control behind another.
    void drawingOrderPutsTheBandOverThePanelAndTheCreditOverTheBand() {
        Seen seen;
        const auto window = MakeWindow(seen);
        QCOMPARE(window->childAt(50, 103)->objectName(), QStringLiteral("lblBack"));
        QCOMPARE(window->childAt(50, 110)->objectName(), QStringLiteral("lblPresent"));
        QCOMPARE(window->childAt(50, 130)->objectName(), QStringLiteral("shpLeft"));
        QCOMPARE(window->childAt(30, 30)->objectName(),
                 QStringLiteral("shpLeft"));  // imgLeft takes no clicks
    }

    void windowIsFixedGreyAndTitled() {
        Seen seen;
        const auto window = MakeWindow(seen);
        QCOMPARE(window->windowTitle(), QStringLiteral("缘分测试 - 愿天下有情人终成眷属    v1.1"));
        QCOMPARE(window->size(), QSize(385, 137));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(window->minimumSize(), QSize(385, 137));
        QCOMPARE(window->maximumSize(), QSize(385, 137));
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        const QRect screen = window->screen()->availableGeometry();
        // Centring an odd size rounds by up to a pixel on each axis, so a combined distance of 2
        // is allowed.
        QVERIFY((window->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
    }

    void rendersGreyWindowWhitePanelAndGreyCreditBand() {
        Seen seen;
        const auto window = MakeWindow(seen);
        const QImage shot = window->grab().toImage();
        // On a high-DPI screen the same layout is drawn with more pixels.
        QCOMPARE(shot.size(), QSize(385, 137) * window->devicePixelRatio());
        // Takes logical coordinates and reads the device pixel there. At 2x the picture is 770
        // wide, so x = 100 reads column 200. Multiplying before dividing matters at fractional
        // scales: 578 / 385 alone would be cut to 1.
        const auto at = [&](int x, int y) {
            return QColor(shot.pixel(x * shot.width() / 385, y * shot.height() / 137));
        };
        QCOMPARE(at(300, 80), QColor(128, 128, 128));
        QCOMPARE(at(100, 5), QColor(255, 255, 255));
        QCOMPARE(at(3, 103), QColor(128, 128, 128));   // band above the credit text
        QCOMPARE(at(3, 122), QColor(128, 128, 128));   // band below it
        QCOMPARE(at(50, 130), QColor(255, 255, 255));  // white panel under the band
        QCOMPARE(at(110, 130), QColor(128, 128, 128));
        // The heart sits at its natural size from the image box's corner.
        const QColor heart = at(16 + 16, 16 + 14);
        QVERIFY(heart.red() > 150 && heart.green() < 100);
        // This point is 33 pixels from the heart's corner: beyond its 32 but still inside the 41
        // pixel image box. It would not stay white if the picture were stretched to fill the box.
        QCOMPARE(at(16 + 33, 16 + 33), QColor(255, 255, 255));
    }

    void labelsAndButtonCarryTheirTextsColoursAndFont() {
        Seen seen;
        const auto window = MakeWindow(seen);
        struct {
            const char* name;
            QString text;
        } labels[] = {{"lblBoyName", "男生姓名:"},
                      {"lblGirlName", "女生姓名:"},
                      {"lblPresent", "by Tarvendel"},
                      {"lblBack", ""}};
        for (const auto& l : labels) {
            const auto* label = Child<QLabel>(*window, l.name);
            QCOMPARE(label->text(), l.text);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
            QCOMPARE(label->palette().color(QPalette::Window), QColor(128, 128, 128));
            // A child widget does not paint its palette's Window colour unless this is set, so the
            // palette check above would prove nothing about what is seen.
            QVERIFY(label->autoFillBackground());
        }
        for (const char* name : {"lblBoyName", "lblGirlName"}) {
            const QFont font = Child(*window, name)->font();
            QVERIFY(font.bold());
            QCOMPARE(font.pointSize(), 9);
            // Whatever family resolves must draw Chinese.
            const QString family = QFontInfo(font).family();
            QVERIFY2(
                QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese),
                qPrintable(family));
        }
        // One face for all the Chinese a user reads, whichever CJK fonts are installed.
        const QString labelFamily = QFontInfo(Child(*window, "lblBoyName")->font()).family();
        for (const char* name : {"cmdCalc", "txtBoyName", "txtGirlName"}) {
            const QFont font = Child(*window, name)->font();
            // QFontInfo reports the family Qt actually matched, not the one asked for. Comparing
            // matched families shows that the controls really share a face on this machine.
            QCOMPARE(QFontInfo(font).family(), labelFamily);
            QVERIFY(!font.bold());
            QCOMPARE(font.pointSize(), 9);
        }
        QVERIFY(!Child(*window, "lblPresent")->font().bold());
        QCOMPARE(Child<QLabel>(*window, "lblPresent")->alignment(), Qt::AlignCenter);
        QCOMPARE(window->cmdCalc()->text(), QStringLiteral("=> 测试缘分 <="));
        // As the default button it is the one that Enter activates from a text box, which
        // enterInEitherBoxCalculates relies on.
        QVERIFY(window->cmdCalc()->isDefault());
        QVERIFY(window->cmdCalc()->isFlat());
        QVERIFY(window->txtBoyName()->text().isEmpty());
        QVERIFY(window->txtGirlName()->text().isEmpty());
    }

    // In any locale, LANG unset included: the window_test_no_locale run.
    void chineseTextsAreDrawnWithRealGlyphs() {
        Seen seen;
        const auto window = MakeWindow(seen);
        for (const char* name : {"lblBoyName", "lblGirlName"}) {
            const auto* label = Child<QLabel>(*window, name);
            // Expecting exactly 0 rejects both kinds of failure: a positive count for empty boxes
            // and -1 for nothing drawn.
            QVERIFY2(MissingGlyphs(label->text(), label->font()) == 0, name);
        }
        QCOMPARE(MissingGlyphs(window->cmdCalc()->text(), window->cmdCalc()->font()), 0);
        // The dialog has no parent to delete it, so the unique_ptr does. It need not be shown,
        // because its labels already carry their texts and fonts.
        std::unique_ptr<QMessageBox> dialog(
            BuildMessageBox(nullptr, ResultFor(9, u"有点距离, 没关系, 加油哈. 还可以努力追求.")));
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            // A label that holds only the picture has no text, and MissingGlyphs would answer -1
            // for it.
            if (label->text().isEmpty()) continue;
            QVERIFY2(MissingGlyphs(label->text(), label->font()) == 0, qPrintable(label->text()));
        }
    }

    // The spoken names are not simply the visible ones. The text boxes take their label's words
    // without the colon, the button drops its arrows, and the credit, although a label, has to
    // announce itself as a link.
    void screenReadersHearTheControlsNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("txtBoyName") << "txtBoyName" << int(QAccessible::EditableText) << "男生姓名";
        QTest::newRow("txtGirlName")
            << "txtGirlName" << int(QAccessible::EditableText) << "女生姓名";
        QTest::newRow("cmdCalc") << "cmdCalc" << int(QAccessible::Button) << "测试缘分";
        QTest::newRow("lblPresent") << "lblPresent" << int(QAccessible::Link) << "by Tarvendel";
        QTest::newRow("lblBoyName") << "lblBoyName" << int(QAccessible::StaticText) << "男生姓名:";
    }
    void screenReadersHearTheControlsNames() {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, spoken);
        Seen seen;
        const auto window = MakeWindow(seen);
        // The interface belongs to Qt's accessibility cache, so the test must not delete it.
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(Child(*window, name.toLatin1().constData()));
        QVERIFY(control);
        QCOMPARE(int(control->role()), role);
        QCOMPARE(control->text(QAccessible::Name), spoken);
    }

    void screenReadersSeeAWindowWithItsControlsAndNoDecoration() {
        Seen seen;
        const auto window = MakeWindow(seen);
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window.get());
        QCOMPARE(top->role(), QAccessible::Window);
        QCOMPARE(top->text(QAccessible::Name),
                 QStringLiteral("缘分测试 - 愿天下有情人终成眷属    v1.1"));
        QStringList children;
        QList<int> indices;
        for (int i = 0; i < top->childCount(); ++i) {
            QAccessibleInterface* child = top->child(i);
            children << child->object()->objectName();
            // indexOfChild has to be the inverse of child(i). Leaving out the decoration shifts
            // the positions, so an index taken from the plain list of child widgets would no
            // longer match.
            indices << top->indexOfChild(child);
        }
        // The white panel, the heart and the empty band are not there.
        QCOMPARE(children, (QStringList{"lblBoyName", "lblGirlName", "lblPresent", "txtBoyName",
                                        "txtGirlName", "cmdCalc"}));
        QCOMPARE(indices, (QList<int>{0, 1, 2, 3, 4, 5}));
        // One past the last control gives null rather than a hidden decoration.
        QCOMPARE(top->child(6), nullptr);
        // Hit testing finds the control, not the panel under it (global coordinates).
        const QPoint credit = window->mapToGlobal(QPoint(50, 110));
        QAccessibleInterface* hit = top->childAt(credit.x(), credit.y());
        QVERIFY(hit);
        QCOMPARE(hit->object()->objectName(), QStringLiteral("lblPresent"));
        const QPoint panel = window->mapToGlobal(QPoint(30, 30));
        // The point lies on the panel and the heart. Since neither is listed as a child, hit
        // testing must not return them either.
        QCOMPARE(top->childAt(panel.x(), panel.y()), nullptr);
    }

    void theCreditLinkSaysWhereItLeads() {
        Seen seen;
        const auto window = MakeWindow(seen);
        QAccessibleInterface* link =
            QAccessible::queryAccessibleInterface(Child(*window, "lblPresent"));
        QCOMPARE(link->text(QAccessible::Description), MakerPage().toString());
        // Checked first because the next line calls through this pointer.
        QVERIFY(link->actionInterface());
        QCOMPARE(link->actionInterface()->actionNames().value(0),
                 QAccessibleActionInterface::pressAction());
    }

    // The rows with 4 and 5 tabs are the ones that prove the wrap-around: the fourth Tab leaves
    // the link and lands on the first text box again.
    void tabGoesBoyGirlButtonLinkAndRoundAgain_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("focus");
        QTest::newRow("0") << 0 << "txtBoyName";
        QTest::newRow("1") << 1 << "txtGirlName";
        QTest::newRow("2") << 2 << "cmdCalc";
        QTest::newRow("3") << 3 << "lblPresent";
        QTest::newRow("4") << 4 << "txtBoyName";
        QTest::newRow("5") << 5 << "txtGirlName";
    }
    void tabGoesBoyGirlButtonLinkAndRoundAgain() {
        QFETCH(int, tabs);
        QFETCH(QString, focus);
        Seen seen;
        const auto window = MakeWindow(seen);
        window->activateWindow();
        // QApplication::focusWidget is null while no window of the program is active, so the keys
        // would have no target without this wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->txtBoyName()->setFocus();
        // The focus widget is asked for again on every turn, so each Tab is sent to the control
        // the previous one reached.
        for (int i = 0; i < tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    void decorationTakesNoFocus_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"lblBoyName", "lblGirlName", "lblBack", "imgLeft", "shpLeft"}) {
            QTest::newRow(name) << name;
        }
    }
    // A decoration that accepted the focus would add a stop to the Tab order tested above.
    void decorationTakesNoFocus() {
        QFETCH(QString, name);
        Seen seen;
        const auto window = MakeWindow(seen);
        QCOMPARE(Child(*window, name.toLatin1().constData())->focusPolicy(), Qt::NoFocus);
    }

    // Each row reaches the same link by a different route, and the outcome has to be the same for
    // all of them.
    void theCreditLinkOpensTheMakersPage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("Return") << "Return";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Space") << "Space";
        QTest::newRow("screen reader") << "action";
    }
    void theCreditLinkOpensTheMakersPage() {
        QFETCH(QString, how);
        Seen seen;
        const auto window = MakeWindow(seen);
        auto* link = Child(*window, "lblPresent");
        link->setFocus();
        if (how == "click") QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(50, 7));
        if (how == "Return") QTest::keyClick(link, Qt::Key_Return);
        // The modifier marks the key as coming from the numeric keypad, the way a real keyboard
        // reports it.
        if (how == "Enter") QTest::keyClick(link, Qt::Key_Enter, Qt::KeypadModifier);
        if (how == "Space") QTest::keyClick(link, Qt::Key_Space);
        if (how == "action") {
            QAccessible::queryAccessibleInterface(link)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        }
        // Comparing the whole list also fails if one action opens the page twice.
        QCOMPARE(seen.urls, (std::vector<QUrl>{QUrl(QStringLiteral(YUANFEN_EXPECTED_PAGE))}));
        // Enter on the link opens it and does not calculate.
        QVERIFY(seen.boxes.empty());
    }

    void aHeldKeyOnTheLinkOpensThePageOnce() {
        Seen seen;
        const auto window = MakeWindow(seen);
        auto* link = Child(*window, "lblPresent");
        link->setFocus();
        QTest::keyPress(link, Qt::Key_Return);
        // The last argument marks the event as an auto-repeat, which is what a held key sends
        // after its first press. Two repeats after one real press must still leave a single page
        // opened.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        // sendEvent delivers at once and does not take ownership, so the same event object on the
        // stack can be sent twice.
        QApplication::sendEvent(link, &repeat);
        QApplication::sendEvent(link, &repeat);
        QTest::keyRelease(link, Qt::Key_Return);
        QCOMPARE(int(seen.urls.size()), 1);
    }

    void handCursorOverTheCreditBandOnly() {
        Seen seen;
        const auto window = MakeWindow(seen);
        for (const char* name : {"lblBack", "lblPresent"}) {
            const QCursor cursor = Child(*window, name)->cursor();
            QCOMPARE(cursor.shape(), Qt::BitmapCursor);
            QCOMPARE(cursor.hotSpot(), QPoint(6, 0));
            // Both images are brought to one format first, because images of different formats do
            // not compare equal even when they look the same.
            QCOMPARE(cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                     LoadHandCursorImage().convertToFormat(QImage::Format_ARGB32));
        }
        for (const char* name : {"lblBoyName", "shpLeft", "txtBoyName"}) {
            QVERIFY(Child(*window, name)->cursor().shape() != Qt::BitmapCursor);
        }
    }

    // The frame is one pixel wide, and two when the button has the focus. Holding it down changes
    // only the colour of the face.
    void theFlatButtonHasAFaceAndAThinFrame_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("frame");  // pixels of black frame
        QTest::addColumn<int>("face");   // QPalette::ColorRole of the face
        QTest::newRow("at rest") << "rest" << 1 << int(QPalette::Button);
        QTest::newRow("with the focus") << "focus" << 2 << int(QPalette::Button);
        QTest::newRow("held down") << "down" << 1 << int(QPalette::Mid);
    }
    void theFlatButtonHasAFaceAndAThinFrame() {
        QFETCH(QString, state);
        QFETCH(int, frame);
        QFETCH(int, face);
        Seen seen;
        const auto window = MakeWindow(seen);
        QPushButton* button = window->cmdCalc();
        if (state == "focus") {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            button->setFocus();
            QVERIFY(button->hasFocus());
        } else {
            // Puts the focus elsewhere, so that the rows without focus are not drawn with the
            // thicker frame.
            window->txtBoyName()->setFocus();
        }
        // setDown only changes how the button looks. It emits no click, so no calculation starts
        // while the picture is taken.
        if (state == "down") button->setDown(true);
        const QImage shot = button->grab().toImage();
        const qreal scale = shot.devicePixelRatio();
        // The grabbed picture is in device pixels, so logical positions are scaled before the
        // pixel is read.
        const auto at = [&](int x, int y) { return shot.pixel(int(x * scale), int(y * scale)); };
        const QRgb black = qRgb(0, 0, 0);
        const QRgb expected = button->palette().color(QPalette::ColorRole(face)).rgb();
        // Walks inwards along the diagonal from two opposite corners. With the focus, (0,0) and
        // (1,1) must be black and (2,2) already the face, so a frame that is too thick fails as
        // surely as one that is too thin.
        for (int i = 0; i < frame; ++i) {
            QCOMPARE(at(i, i), black);
            QCOMPARE(at(button->width() - 1 - i, button->height() - 1 - i), black);
        }
        QCOMPARE(at(frame, frame), expected);
        QCOMPARE(at(button->width() - 1 - frame, button->height() / 2), expected);
        // The caption is drawn on the face.
        int caption = 0;
        // Counts the pixels inside the frame, less a margin of one, that differ from the face. On
        // a button without its caption there would be hardly any.
        for (int y = frame + 1; y < button->height() - frame - 1; ++y) {
            for (int x = frame + 1; x < button->width() - frame - 1; ++x)
                caption += at(x, y) != expected;
        }
        QVERIFY2(caption > 50, qPrintable(QString::number(caption)));
    }

    // At its natural 32 logical pixels, drawn with as many device pixels as the
    // screen has there: the 256-colour picture at 1x, the drawing itself on a
    // denser screen, not the small picture smoothed up.
    void iconIsTheHeartAtNaturalSizeInTheScreensPixels() {
        Seen seen;
        const auto window = MakeWindow(seen);
        const auto* image = Child<QLabel>(*window, "imgLeft");
        QVERIFY(!image->hasScaledContents());
        QCOMPARE(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
        const qreal ratio = window->devicePixelRatioF();
        // At 1.5x this is 48 device pixels and at 2x it is 64, while the size on screen stays 32
        // logical pixels.
        const int pixels = qRound(32 * ratio);
        const QPixmap heart = image->pixmap();
        // The picture has to carry the ratio itself. Otherwise 64 pixels at 2x would be laid out
        // as 64 logical pixels, twice the intended size.
        QCOMPARE(heart.devicePixelRatio(), ratio);
        QCOMPARE(heart.size(), QSize(pixels, pixels));
        const QImage expected = ratio == 1 ? LoadHeartImage() : DrawnHeart(pixels);
        // A mean below 2 out of 255 leaves room for rounding in the drawing but not for the small
        // picture scaled up.
        QVERIFY2(MeanDifference(heart.toImage(), expected) < 2, qPrintable(QString::number(ratio)));

        // And that is what the window shows, over the white panel.
        QImage onWhite(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        onWhite.fill(Qt::white);
        // The temporary painter is destroyed at the end of this statement, which finishes the
        // painting before onWhite is read.
        QPainter(&onWhite).drawImage(0, 0, expected);
        const QImage shot = window->grab().toImage();
        // The grabbed image is addressed in device pixels, so the corner is scaled by the ratio as
        // well. At 2x the cut starts at (32, 32).
        const QImage shown = shot.copy(QRect(QPoint(16, 16) * ratio, QSize(pixels, pixels)));
        QVERIFY2(MeanDifference(shown, onWhite) < 2, "the window shows another picture");

        QVERIFY(window->windowIcon().availableSizes().contains(QSize(pixels, pixels)));
    }

    // In the rows that expect no box, the text and icon are only fillers, because the test reads
    // them just when boxes is 1. Names that are empty or made of marks alone end silently, while
    // mixed scripts or a blank inside a name give the merge error.
    void calculateShowsOneBoxOfTheOutcome_data() {
        QTest::addColumn<QString>("boy");
        QTest::addColumn<QString>("girl");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        const QString merge =
            "合并出错, 请检查输入是否正确.\r\n也许你应该全填中文名, 或者全填英文名.";
        QTest::newRow("张三 李四")
            << "张三"
            << "李四" << 1 << "缘分指数: 9%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求."
            << int(BoxIcon::Information);
        QTest::newRow("Romeo Juliet")
            << "Romeo"
            << "Juliet" << 1 << "缘分指数: 94%\r\n\r\n令人羡慕的缘分. 可要好好珍惜啊."
            << int(BoxIcon::Information);
        QTest::newRow("张三 Mary") << "张三"
                                   << "Mary" << 1 << merge << int(BoxIcon::Warning);
        QTest::newRow("John Smith") << "John Smith"
                                    << "Mary" << 1 << merge << int(BoxIcon::Warning);
        QTest::newRow("empty") << ""
                               << "Mary" << 0 << "" << 0;
        QTest::newRow("marks only") << "!!"
                                    << "？" << 0 << "" << 0;
    }
    void calculateShowsOneBoxOfTheOutcome() {
        QFETCH(QString, boy);
        QFETCH(QString, girl);
        QFETCH(int, boxes);
        QFETCH(QString, text);
        QFETCH(int, icon);
        Seen seen;
        const auto window = MakeWindow(seen);
        window->txtBoyName()->setText(boy);
        window->txtGirlName()->setText(girl);
        // The calculation has ended when this returns: it processes events while it folds, but the
        // fake desktop does not wait for an answer. The boxes can therefore be counted straight
        // away.
        QTest::mouseClick(window->cmdCalc(), Qt::LeftButton);
        QCOMPARE(int(seen.boxes.size()), boxes);
        if (boxes == 1) {
            QCOMPARE(Q(seen.boxes[0].text), text);
            QCOMPARE(int(seen.boxes[0].icon), icon);
            // The title follows from the icon: a warning goes with the error title, and the other
            // rows with the result title.
            QCOMPARE(Q(seen.boxes[0].title), icon == int(BoxIcon::Warning)
                                                 ? QStringLiteral("出错啦...")
                                                 : QStringLiteral("缘分测试 - 测试结果"));
        }
        // A calculation never changes what the user typed.
        QCOMPARE(window->txtBoyName()->text(), boy);
        QCOMPARE(window->txtGirlName()->text(), girl);
    }

    // Tries both Enter keys in both boxes, with a new window for each box. The two resulting boxes
    // must be equal, so the first calculation may leave nothing behind that alters the second.
    void enterInEitherBoxCalculates() {
        for (const bool inGirl : {false, true}) {
            Seen seen;
            const auto window = MakeWindow(seen);
            window->txtBoyName()->setText("TOM");
            window->txtGirlName()->setText("MARY");
            QLineEdit* box = inGirl ? window->txtGirlName() : window->txtBoyName();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(int(seen.boxes.size()), 2);
            QCOMPARE(seen.boxes[0], ResultFor(14, u"有点距离, 没关系, 加油哈. 还可以努力追求."));
            QCOMPARE(seen.boxes[1], seen.boxes[0]);
        }
    }

    // The inner calculation starts while the outer one waits in its yield, so it finishes and
    // shows its box first. The expected order is therefore 94% for the later names and then 14%
    // for the earlier ones.
    void aSecondCalculationDuringAYieldRunsToItsEndFirst() {
        Seen seen;
        const auto window = MakeWindow(seen);
        window->txtBoyName()->setText("TOM");
        window->txtGirlName()->setText("MARY");
        // Queued: runs inside the first calculation's first yield.
        QTimer::singleShot(0, window.get(), [&] {
            window->txtBoyName()->setText("Romeo");
            window->txtGirlName()->setText("Juliet");
            window->cmdCalc()->click();
        });
        // The timer cannot fire before events are processed, and the first place where that
        // happens is inside this click.
        window->cmdCalc()->click();
        QCOMPARE(int(seen.boxes.size()), 2);
        QVERIFY(Q(seen.boxes[0].text).startsWith("缘分指数: 94%"));
        QVERIFY(Q(seen.boxes[1].text).startsWith("缘分指数: 14%"));  // the first kept its own texts
    }

    void pressesDuringAFoldNestUpToALimitAndAreDroppedBeyondIt() {
        Seen seen;
        const auto window = MakeWindow(seen);
        window->txtBoyName()->setText(QString(30, 'A'));
        window->txtGirlName()->setText(QString(30, 'B'));
        // A press at every yield, as a held Enter gives: 400 in all. Each one
        // queues the next before it presses, so the next comes in its fold.
        int presses = 0;
        int deepest = 0;
        std::function<void()> press = [&] {
            // Read before this press clicks, so it counts the calculations already running. It
            // reaches 32 when a press arrives at a full stack; a value of 33 would mean that one
            // more had been let in.
            deepest = std::max(deepest, window->runningCalculations());
            // Presses 1 to 399 each queue one successor, which makes 400 in all. A copy of the
            // function is queued, but it still refers to the locals of this test, so the test must
            // not return while one is pending.
            if (++presses < 400)
                QMetaObject::invokeMethod(window.get(), press, Qt::QueuedConnection);
            window->cmdCalc()->click();
        };
        press();
        // The first press may return while others are still queued, so events are processed until
        // the last press has come and every calculation has ended.
        while (presses < 400 || window->runningCalculations() > 0) {
            QCoreApplication::processEvents();
        }
        QCOMPARE(deepest, 32);
        QCOMPARE(window->runningCalculations(), 0);
        // Some presses were dropped at the limit; every run that started ended in its box.
        QVERIFY2(int(seen.boxes.size()) > 32, qPrintable(QString::number(seen.boxes.size())));
        QVERIFY2(int(seen.boxes.size()) < 401, qPrintable(QString::number(seen.boxes.size())));
        // The names never change, so every box has to equal the first. A nested run that disturbed
        // the state of an outer one would show up here as a different result.
        QCOMPARE(int(std::count(seen.boxes.begin(), seen.boxes.end(), seen.boxes.front())),
                 int(seen.boxes.size()));
        QVERIFY(Q(seen.boxes.front().text).startsWith("缘分指数: "));
    }

    void closingDuringACalculationShowsNothingAfterwards() {
        Seen seen;
        const auto window = MakeWindow(seen);
        // Two names of 16,383 letters make 32,766 to fold, so the calculation is still far from
        // its end when the close arrives.
        window->txtBoyName()->setText(QString(16383, 'A'));
        window->txtGirlName()->setText(QString(16383, 'B'));
        int yields = 0;
        QTimer ticker;
        // The ticker has no interval, so it fires about once for each time events are processed,
        // and its count stands in for the number of yields.
        connect(&ticker, &QTimer::timeout, [&] { ++yields; });
        ticker.start(0);
        // Queued before the click, so the window closes during an early yield of the calculation.
        // The unique_ptr still owns it, and it can be asked for its visibility afterwards.
        QTimer::singleShot(0, window.get(), &QWidget::close);
        window->cmdCalc()->click();
        QVERIFY(seen.boxes.empty());
        QVERIFY(!window->isVisible());
        // It stopped at once instead of folding on through ~33,000 yields.
        QVERIFY2(yields < 100, qPrintable(QString::number(yields)));
    }

    void pastingAnOverlongNameIsCutAtTheLineEditsLimit() {
        Seen seen;
        const auto window = MakeWindow(seen);
        const int limit = window->txtBoyName()->maxLength();
        QCOMPARE(limit, 32767);
        struct {
            QString text;
            std::u16string_view outcome;
        } cases[] = {
            {QString(40000, 'A'), u"合并出错"},  // 65534 letters: too long to fold
            {QString(40000, QChar(u'张')), u"合并出错"},
        };
        for (const auto& c : cases) {
            QGuiApplication::clipboard()->setText(c.text);
            for (QLineEdit* box : {window->txtBoyName(), window->txtGirlName()}) {
                // Needed for the second case: a box already at its limit takes no more text, and
                // the length check below would then pass on the letters of the first case.
                box->clear();
                box->paste();
                QCOMPARE(box->text().size(), limit);
            }
            window->cmdCalc()->click();
            QVERIFY(Q(seen.boxes.back().text).startsWith(Q(c.outcome)));
        }
        // Half of the limit in each box still folds.
        window->txtBoyName()->setText(QString(16383, 'A'));
        // Together the names hold 32,766 letters, against the 65,534 of the two full boxes above,
        // and this length gives a result instead of the merge error.
        window->txtGirlName()->setText(QString(16383, 'B'));
        window->cmdCalc()->click();
        QVERIFY(Q(seen.boxes.back().text).startsWith("缘分指数: "));
    }

    void aFailedTableBuildIsReportedAndTheWindowStaysUsable() {
        Seen seen;
        // The builder fails without filling the table. The error box is expected as soon as the
        // window has been made, before any calculation.
        const auto window = MakeWindow(seen, [](PinYinTable&) { return false; });
        QCOMPARE(int(seen.boxes.size()), 1);
        QCOMPARE(seen.boxes[0], InitErrorBox());
        // InitErrorBox comes from the program, so the comparison above cannot notice a change of
        // wording. This literal pins the text letter for letter, spelling included.
        QCOMPARE(Q(seen.boxes[0].text),
                 QStringLiteral("初始化出错了.\r\n请确认系统中有 Mircosoft Scripting Runtime."));
        QVERIFY(window->isVisible());

        window->txtBoyName()->setText("TOM");
        window->txtGirlName()->setText("MARY");
        window->cmdCalc()->click();
        QCOMPARE(int(seen.boxes.size()), 2);
        // Latin names give the same 14% as with a full table, so they do not depend on it.
        QVERIFY(Q(seen.boxes[1].text).startsWith("缘分指数: 14%"));
        // Chinese names lose their characters to the empty table.
        window->txtBoyName()->setText("张三");
        window->txtGirlName()->setText("李四");
        window->cmdCalc()->click();
        QCOMPARE(seen.boxes.back(), MergeErrorBox());
    }

    void theCreditOpensTheMakersPageAndTheBandAroundItDoesNothing() {
        Seen seen;
        const auto window = MakeWindow(seen);
        auto* back = Child(*window, "lblBack");
        // In the band's own coordinates the credit covers rows 6 to 20. Row 2 is above it and row
        // 21 is the first one below, so both clicks hit the bare band.
        QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(50, 2));   // above the credit text
        QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(50, 21));  // below it
        QVERIFY(seen.urls.empty());
        QTest::mouseClick(Child(*window, "lblPresent"), Qt::LeftButton, {}, QPoint(50, 7));
        QCOMPARE(int(seen.urls.size()), 1);
        const QUrl page = seen.urls[0];
        QCOMPARE(page, QUrl(QStringLiteral(YUANFEN_EXPECTED_PAGE)));
        QVERIFY(page.isValid());
        // A web address as set, or the about page, which is there to open.
        if (page.isLocalFile()) {
            // For a local page, a well-formed URL is not enough: the file it names has to exist
            // where the test runs.
            QVERIFY2(QFileInfo(page.toLocalFile()).isFile(), qPrintable(page.toString()));
        } else {
            QVERIFY(page.scheme() == QStringLiteral("https") ||
                    page.scheme() == QStringLiteral("http"));
        }
        QVERIFY(seen.boxes.empty());
    }

    void messageBoxShowsLinesAndCopiesItsExactText_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("result") << 0;
        QTest::newRow("merge error") << 1;
        QTest::newRow("init error") << 2;
    }
    void messageBoxShowsLinesAndCopiesItsExactText() {
        QFETCH(int, which);
        // The three arrays run in parallel and which indexes all of them, so they must keep the
        // same order as the rows.
        const Box boxes[] = {ResultFor(9, u"有点距离, 没关系, 加油哈. 还可以努力追求."),
                             MergeErrorBox(), InitErrorBox()};
        const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                           QMessageBox::Critical};
        const QString spokenIcons[] = {"信息", "警告", "错误"};
        const Box& box = boxes[which];
        std::unique_ptr<QMessageBox> dialog(BuildMessageBox(nullptr, box));
        QCOMPARE(dialog->icon(), icons[which]);
        // The icon is the box's only picture; a screen reader names its kind.
        QStringList pictures;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) pictures << label->accessibleName();
        }
        // Comparing the whole list checks two things at once: there is exactly one picture, and
        // its accessible name is the right one.
        QCOMPARE(pictures, QStringList{spokenIcons[which]});
        QCOMPARE(dialog->windowTitle(), Q(box.title));
        QCOMPARE(dialog->buttons().size(), 1);
        QCOMPARE(dialog->standardButtons(), QMessageBox::Ok);
        QVERIFY(!dialog->text().contains('\r'));
        // The dialog breaks lines with LF alone, while the box's text uses CR LF. Split each by
        // its own separator, the lines must be equal, the empty one in a result included.
        QCOMPARE(dialog->text().split('\n'), Q(box.text).split("\r\n"));
        dialog->show();
        // Emptied first, so that text left over from an earlier copy cannot satisfy the comparison
        // below.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(dialog.get(), Qt::Key_C, Qt::ControlModifier);
        // The copied text must have its CR LF pairs back, so it cannot simply be taken from what
        // the dialog displays.
        QCOMPARE(QGuiApplication::clipboard()->text(), Q(box.text));
    }

    // At 2× the offscreen screen is 400 logical pixels wide, narrower than a
    // 1024-pixel screen at 2×; Qt would wrap at half of it.
    void messageBoxLinesBreakOnlyAtTheirLineFeeds_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("result") << 0;
        QTest::newRow("merge error") << 1;
        QTest::newRow("init error") << 2;
    }
    void messageBoxLinesBreakOnlyAtTheirLineFeeds() {
        QFETCH(int, which);
        const Box boxes[] = {ResultFor(9, u"有点距离, 没关系, 加油哈. 还可以努力追求."),
                             MergeErrorBox(), InitErrorBox()};
        std::unique_ptr<QMessageBox> dialog(BuildMessageBox(nullptr, boxes[which]));
        dialog->show();
        // The label's size is read below, and it is settled only once the dialog has been laid out
        // and shown.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // This is the object name QMessageBox itself gives to the label that holds its text.
        const auto* label = dialog->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // The margin lies inside the contents rectangle on both sides, so it is taken off twice to
        // get the width the text really has.
        const int width = label->contentsRect().width() - 2 * label->margin();
        for (const QString& line : Q(boxes[which].text).split(QStringLiteral("\r\n"))) {
            // Each line is measured by itself and has to fit without wrapping. The empty line in a
            // result also counts as one.
            QCOMPARE(LinesAt(line, label->font(), width), 1);
        }
        // A label that is wide enough could still cut off its last lines. A result has three
        // lines, so the height must be at least three line spacings.
        QVERIFY2(label->height() >= int(Q(boxes[which].text).split(QStringLiteral("\r\n")).size()) *
                                        label->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(label->height())));
        QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
    }

    void theOkButtonCarriesNoPictureAndSitsInTheMiddle() {
        // setStyle deletes the style it replaces, so the name is remembered rather than a pointer.
        const QString style = QApplication::style()->name();
        QApplication::setStyle(new PicturesOnButtons);
        // Runs on every way out, including the early return of a failed check, so later tests get
        // the usual style back. The dialog is declared after the guard and is therefore destroyed
        // before the style changes again.
        const auto restore = qScopeGuard([&style] { QApplication::setStyle(style); });
        std::unique_ptr<QMessageBox> dialog(BuildMessageBox(nullptr, MergeErrorBox()));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QAbstractButton* ok = dialog->button(QMessageBox::Ok);
        QVERIFY(ok);
        QVERIFY(ok->icon().isNull());
        // The one button's middle is the box's, to a pixel of rounding.
        const int middle = ok->mapTo(dialog.get(), ok->rect().center()).x();
        QVERIFY2(std::abs(middle - dialog->rect().center().x()) <= 1,
                 qPrintable(QStringLiteral("%1 in %2").arg(middle).arg(dialog->width())));
    }

    void anAnsweredBoxIsDeleted() {
        QWidget owner;
        owner.show();
        // A QPointer turns null when its object is deleted, so it can be examined safely after the
        // box is gone.
        QPointer<QMessageBox> shown;
        WhenTheBoxIsUp([&shown](QMessageBox* box) {
            shown = box;
            box->button(QMessageBox::Ok)->click();
        });
        QtDesktop().ShowMessageBox(&owner, MergeErrorBox());
        QVERIFY(shown.isNull());
        // Looks for any other message box too, in case one was created and left behind besides the
        // one that was answered.
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            QVERIFY(!qobject_cast<const QMessageBox*>(widget));
        }
    }

    // The start-up error comes before its window is shown: it is centred on
    // the screen, not over where the window is not.
    void aBoxOverAHiddenWindowIsCentredOnTheScreen_data() {
        QTest::addColumn<bool>("ownerShown");
        QTest::newRow("owner shown") << true;
        QTest::newRow("owner hidden") << false;
    }
    void aBoxOverAHiddenWindowIsCentredOnTheScreen() {
        QFETCH(bool, ownerShown);
        // Off the screen's middle, in the upper half.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget owner;
        // The owner covers the upper half of the screen, which keeps the two possible centres well
        // apart. On a screen 800 high, the owner's centre lies near 200 and the screen's near 400.
        owner.setGeometry(screen.x(), screen.y(), screen.width(), screen.height() / 2);
        if (ownerShown) {
            owner.show();
            QVERIFY(QTest::qWaitForWindowExposed(&owner));
        }
        QPoint centre;
        WhenTheBoxIsUp([&centre](QMessageBox* box) {
            // The position is noted while the box is up and before the click, since the box no
            // longer exists when ShowMessageBox returns.
            centre = box->frameGeometry().center();
            box->button(QMessageBox::Ok)->click();
        });
        QtDesktop().ShowMessageBox(&owner, MergeErrorBox());
        const QPoint expected = ownerShown ? owner.frameGeometry().center() : screen.center();
        // The few pixels allowed cover rounding and are far smaller than the distance between the
        // two centres.
        QVERIFY2((centre - expected).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("at %1,%2, not %3,%4")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }

    // Minimised, the window and the box come back in their normal state; one
    // closed before that happens stays closed.
    void aMinimisedWindowComesBackUnlessClosedFirst_data() {
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("minimised") << false;
        QTest::newRow("closed while its remap is pending") << true;
    }
    void aMinimisedWindowComesBackUnlessClosedFirst() {
        QFETCH(bool, closedFirst);
        Seen seen;
        auto window = MakeWindow(seen);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Sets the state on the native window handle, so the change reaches the widget from below,
        // as one made by the window system would.
        window->windowHandle()->setWindowStates(Qt::WindowMinimized);
        if (closedFirst) {
            window->close();
            // Gives the queued remap its chance to run. If it ignored the close, the window would
            // be visible again in the next line.
            QCoreApplication::processEvents();  // the remap's queued turn
            QVERIFY(!window->isVisible());
        } else {
            // The remap comes through the event loop, so this keeps processing events and
            // comparing until the state is normal or the time runs out.
            QTRY_COMPARE(window->windowHandle()->windowStates(),
                         Qt::WindowStates(Qt::WindowNoState));
            QVERIFY(window->isVisible());
        }
    }

    void aMinimisedBoxComesBackUntilAnswered_data() {
        QTest::addColumn<bool>("answeredFirst");
        QTest::newRow("minimised") << false;
        QTest::newRow("answered while its remap is pending") << true;
    }
    void aMinimisedBoxComesBackUntilAnswered() {
        QFETCH(bool, answeredFirst);
        QWidget owner;
        owner.show();
        int ups = 0;
        // Called each time the box is found up. The first call minimises it and then either
        // answers at once or arranges another look; the second checks that the box is back and
        // answers it. It refers to itself by reference, which is sound because ShowMessageBox does
        // not return before the box is answered.
        std::function<void(QMessageBox*)> onUp = [&](QMessageBox* box) {
            ++ups;
            if (ups == 1) {
                box->windowHandle()->setWindowStates(Qt::WindowMinimized);
                if (answeredFirst) {
                    // Answers in the same turn in which the box was minimised, so the remap is
                    // still queued when the box closes.
                    box->button(QMessageBox::Ok)->click();
                } else {
                    // Looks again once the remap has had its turn.
                    QTimer::singleShot(0, [&] { WhenTheBoxIsUp(onUp); });
                }
                return;
            }
            QCOMPARE(box->windowHandle()->windowStates(), Qt::WindowStates(Qt::WindowNoState));
            QVERIFY(box->isVisible());
            box->button(QMessageBox::Ok)->click();
        };
        WhenTheBoxIsUp(onUp);
        QtDesktop().ShowMessageBox(&owner, MergeErrorBox());
        // If the box was answered first, a single visit is expected. Otherwise there are two: one
        // to minimise it and one after it has come back.
        QCOMPARE(ups, answeredFirst ? 1 : 2);
    }
};

// Supplies a main that creates the QApplication and runs the slots. The moc output is included
// below it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
