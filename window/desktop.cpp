#include "window/desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "window/destroy_watch.h"
#include "window/normal_state.h"

namespace yuanfen {

namespace {

QMessageBox::Icon ToQtIcon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Information:
            return QMessageBox::Information;
        case BoxIcon::Warning:
            return QMessageBox::Warning;
        case BoxIcon::Critical:
            return QMessageBox::Critical;
    }
    return QMessageBox::Information;
}

// QMessageBox's own Ctrl+C copies a framed dump of title, text and buttons;
// what a user wants on the clipboard is the message.
class CopyableMessageBox : public QMessageBox {
  public:
    CopyableMessageBox(QWidget* parent, QString exactText)
        : QMessageBox(parent), exactText_(std::move(exactText)) {}

  protected:
    void showEvent(QShowEvent* event) override {
        // QMessageBox wraps its text at half the screen's width, which at 2×
        // on a small screen breaks a line inside its phrase: each line is as
        // wide as it is long, and breaks only at its LF.
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            const QFontMetricsF metrics(label->font());
            qreal widest = 0;
            for (const QString& line : label->text().split(u'\n')) {
                widest = std::max(widest, metrics.horizontalAdvance(line));
            }
            label->setMinimumWidth(int(std::ceil(widest)) + label->contentsMargins().left() +
                                   label->contentsMargins().right() + 2 * label->margin());
        }
        QMessageBox::showEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(exactText_);
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

  private:
    QString exactText_;
};

}  // namespace

QMessageBox* BuildMessageBox(QWidget* parent, const Box& box) {
    const QString text = QString::fromStdU16String(box.text);
    auto* dialog = new CopyableMessageBox(parent, text);
    dialog->setIcon(ToQtIcon(box.icon));
    // QMessageBox leaves its icon unnamed; it is the only picture in the box.
    if (auto* picture = dialog->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        picture->setAccessibleName(QStringView(SpokenIconName(box.icon)).toString());
    }
    dialog->setWindowTitle(QStringView(box.title).toString());
    // A lone CR would be drawn as a stray glyph; the line breaks are the LFs.
    dialog->setTextFormat(Qt::PlainText);
    dialog->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    dialog->setStandardButtons(QMessageBox::Ok);
    dialog->setDefaultButton(QMessageBox::Ok);
    // A theme may put its own picture on OK (a green arrow in Qt's generic
    // Unix theme); the box's one button reads "OK" alone, in the middle.
    dialog->button(QMessageBox::Ok)->setIcon(QIcon());
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) buttons->setCenterButtons(true);
    KeepNormalState(dialog);
    return dialog;
}

void QtDesktop::ShowMessageBox(QWidget* parent, const Box& box) {
    // A box shown before its window (the start-up error) would be placed over
    // a window that is not there yet; without a parent it is centred on screen.
    QWidget* owner = parent && parent->isVisible() ? parent : nullptr;
    // The owner may go while the box is open; the box then goes with it.
    QPointer<QMessageBox> dialog = BuildMessageBox(owner, box);
    // A box destroyed from outside can no longer be answered; it counts as
    // its one answer, OK, so that its loop ends and the window is free again.
    const DestroyWatch watch(dialog, [&dialog] {
        std::fputs("yuanfen: a message box was destroyed without being closed; taken as OK\n",
                   stderr);
        std::fflush(stderr);
        // Not from inside Qt's handling of the event that told of it.
        QMetaObject::invokeMethod(
            dialog, [dialog] { dialog->done(QMessageBox::Ok); }, Qt::QueuedConnection);
    });
    ExecInNormalState(dialog);
    delete dialog.data();
}

void QtDesktop::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace yuanfen
