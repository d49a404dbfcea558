#include "window/fmain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "box/layout.h"
#include "box/texts.h"
#include "calc/command.h"
#include "window/accessibility.h"
#include "window/art/hand_cursor.h"
#include "window/art/heart_icon.h"
#include "window/destroy_watch.h"
#include "window/link_label.h"
#include "window/make_flat.h"
#include "window/normal_state.h"
#include "window/twips.h"

namespace yuanfen {

namespace {

QColor Colour(layout::Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

const QColor kGrey = Colour(layout::kGrey);
const QColor kWhite = Colour(layout::kWhite);

QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void Paint(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The first face of the chain that is installed; Qt's own fallback after it.
QFont Font(const layout::Font& spec) {
    QStringList families;
    for (const std::u16string_view family : layout::kFontChain) families << Text(family);
    QFont font;
    font.setFamilies(families);
    font.setPointSize(spec.points);
    font.setBold(spec.bold);
    return font;
}

}  // namespace

QUrl MakerPage() {
    const QString setting = QStringLiteral(YUANFEN_MAKER_PAGE);
    if (!setting.isEmpty()) return QUrl(setting);
    // The about page lies under the prefix the program runs from, installed
    // or in its build folder alike.
    const QString about =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/yuanfen/about.html");
    const QString canonical = QFileInfo(about).canonicalFilePath();
    return QUrl::fromLocalFile(canonical.isEmpty() ? QDir::cleanPath(about) : canonical);
}

FMain::FMain(std::unique_ptr<Desktop> desktop, TableBuilder buildTable, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      desktop_(std::move(desktop)) {
    InstallAccessibility();
    BuildControls();
    KeepNormalState(this);
    Load(buildTable ? buildTable : [](PinYinTable& table) { return InitPinYinTable(table); });
}

FMain::~FMain() = default;

void FMain::BuildControls() {
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(Text(texts::kWindowCaption));
    setFixedSize(ClientSize());
    Paint(this, kGrey, kWhite);

    // Bottom of the drawing order first: later siblings are drawn on top.
    shpLeft_ = new QWidget(this);
    shpLeft_->setObjectName(QStringLiteral("shpLeft"));
    shpLeft_->setGeometry(TwipsRect(layout::kShpLeft));
    Paint(shpLeft_, kWhite, kWhite);
    MarkDecorative(shpLeft_);

    const auto label = [this](const char* name, QRect geometry, std::u16string_view caption) {
        auto* l = new QLabel(Text(caption), this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(geometry);
        l->setFont(Font(layout::kLabelFont));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Paint(l, kGrey, kWhite);
        return l;
    };
    lblBoyName_ = label("lblBoyName", TwipsRect(layout::kLblBoyName), texts::kBoyLabel);
    lblGirlName_ = label("lblGirlName", TwipsRect(layout::kLblGirlName), texts::kGirlLabel);

    imgLeft_ = new QLabel(this);
    imgLeft_->setObjectName(QStringLiteral("imgLeft"));
    imgLeft_->setGeometry(TwipsRect(layout::kImgLeft));
    imgLeft_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgLeft_->setScaledContents(false);
    // Takes no clicks; a disabled QLabel would also grey the picture out.
    imgLeft_->setAttribute(Qt::WA_TransparentForMouseEvents);
    MarkDecorative(imgLeft_);

    lblBack_ = new QLabel(this);
    lblBack_->setObjectName(QStringLiteral("lblBack"));
    lblBack_->setGeometry(TwipsRect(layout::kLblBack));
    lblBack_->setAlignment(Qt::AlignCenter);
    const QCursor hand = HandCursor();
    lblBack_->setCursor(hand);
    Paint(lblBack_, kGrey, kWhite);
    MarkDecorative(lblBack_);

    lblPresent_ = new LinkLabel(this);
    lblPresent_->setObjectName(QStringLiteral("lblPresent"));
    lblPresent_->setGeometry(TwipsRect(layout::kLblPresent));
    lblPresent_->setAlignment(Qt::AlignCenter);
    lblPresent_->setCursor(hand);
    lblPresent_->setToolTip(MakerPage().toString());
    Paint(lblPresent_, kGrey, kWhite);
    connect(lblPresent_, &LinkLabel::clicked, this, &FMain::lblPresent_Click);

    const auto nameBox = [this](const char* name, QRect geometry, std::u16string_view label) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(geometry);
        box->setFont(Font(layout::kControlFont));
        // Screen readers name the box after its label, without the colon.
        box->setAccessibleName(Text(label).remove(QLatin1Char(':')));
        return box;
    };
    txtBoyName_ = nameBox("txtBoyName", TwipsRect(layout::kTxtBoyName), texts::kBoyLabel);
    txtGirlName_ = nameBox("txtGirlName", TwipsRect(layout::kTxtGirlName), texts::kGirlLabel);
    lblBoyName_->setBuddy(txtBoyName_);
    lblGirlName_->setBuddy(txtGirlName_);

    cmdCalc_ = new QPushButton(Text(texts::kCalcCaption), this);
    cmdCalc_->setObjectName(QStringLiteral("cmdCalc"));
    cmdCalc_->setGeometry(TwipsRect(layout::kCmdCalc));
    cmdCalc_->setFont(Font(layout::kControlFont));
    // Spoken without the arrows drawn round the caption.
    cmdCalc_->setAccessibleName(Text(texts::kCalcCaption)
                                    .remove(QLatin1String("=>"))
                                    .remove(QLatin1String("<="))
                                    .trimmed());
    cmdCalc_->setDefault(true);
    connect(cmdCalc_, &QPushButton::clicked, this, &FMain::cmdCalc_Click);

    setTabOrder(txtBoyName_, txtGirlName_);
    setTabOrder(txtGirlName_, cmdCalc_);
    setTabOrder(cmdCalc_, lblPresent_);
    txtBoyName_->setFocus();
}

void FMain::Load(const TableBuilder& buildTable) {
    lblPresent_->setText(Text(texts::kCredit));
    MakeFlat(cmdCalc_);
    ShowHeart();
    if (!buildTable(pinYinTable_)) desktop_->ShowMessageBox(this, InitErrorBox());
    destroyWatch_ = std::make_unique<DestroyWatch>(this, [this] { WindowDestroyed(); });
}

void FMain::ShowHeart() {
    // Drawn for the screen's own pixels, so it stays crisp on a dense screen.
    const qreal ratio = devicePixelRatioF();
    if (ratio == heartRatio_) return;
    heartRatio_ = ratio;
    const QPixmap heart = HeartPixmap(ratio);
    imgLeft_->setPixmap(heart);
    setWindowIcon(HeartIcon(heart));
}

void FMain::WindowDestroyed() {
    // Nothing of the window is left to close in order, and Qt would report
    // every request it still made on it; what the user sees is one line.
    std::fputs("yuanfen: the window was destroyed without being closed; ending\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void FMain::cmdCalc_Click() {
    // A press during a fold starts its own calculation there (and it runs to
    // its end first); past the limit the press is dropped.
    if (running_ >= kMaxNestedCalculations) return;
    ++running_;
    const QPointer<FMain> alive(this);
    const auto ended = qScopeGuard([&alive] {
        if (alive) --alive->running_;
    });

    // Read now: what the user types during the fold belongs to the next run.
    const std::u16string boy = txtBoyName_->text().toStdU16String();
    const std::u16string girl = txtGirlName_->text().toStdU16String();

    const Yield yield = [&alive] {
        QCoreApplication::processEvents();
        return alive && !alive->closed_;
    };
    const Outcome outcome = Calculate(boy, girl, pinYinTable_, yield);
    // A window that closed during the fold shows nothing.
    if (!alive || closed_) return;
    if (const auto box = BoxFor(outcome)) desktop_->ShowMessageBox(this, *box);
}

void FMain::lblPresent_Click() { desktop_->OpenUrl(MakerPage()); }

void FMain::keyPressEvent(QKeyEvent* event) {
    // The name boxes pass Enter on; it presses the default button, as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdCalc_->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FMain::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        // Only now is the window on its screen, which may be another one later.
        if (QWindow* window = windowHandle()) {
            connect(window, &QWindow::screenChanged, this, &FMain::ShowHeart);
        }
        ShowHeart();
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

void FMain::closeEvent(QCloseEvent* event) {
    closed_ = true;
    QWidget::closeEvent(event);
}

}  // namespace yuanfen
