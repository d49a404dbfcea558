/*
 * Paints a push button by hand: an event filter catches the button's paint events, draws face,
 * frame and caption in that order, and lets its other events through.
 */
#include "window/make_flat.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace yuanfen {

namespace {

class FlatFrame : public QObject {
  public:
    // The button is also the parent, so the filter is deleted along with it.
    explicit FlatFrame(QPushButton* button) : QObject(button), button_(button) {
        button->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != button_ || event->type() != QEvent::Paint) return false;
        QPainter painter(button_);
        const QPalette& palette = button_->palette();
        const QRect face = button_->rect();
        painter.fillRect(face, button_->isDown() ? palette.mid() : palette.button());
        const int width = button_->hasFocus() ? 2 : 1;
        painter.fillRect(QRect(face.left(), face.top(), face.width(), width), Qt::black);
        // QRect's bottom() is top + height - 1, hence the + 1: focused and 30 high, the bar starts
        // at 29 - 2 + 1 = 28 and fills rows 28 and 29.
        painter.fillRect(QRect(face.left(), face.bottom() - width + 1, face.width(), width),
                         Qt::black);
        painter.fillRect(QRect(face.left(), face.top(), width, face.height()), Qt::black);
        painter.fillRect(QRect(face.right() - width + 1, face.top(), width, face.height()),
                         Qt::black);

        QStyleOptionButton label;
        label.initFrom(button_);
        label.features = QStyleOptionButton::Flat;
        // initFrom() copies only general widget state, so the pressed state is added here.
        if (button_->isDown()) label.state |= QStyle::State_Sunken;
        label.text = button_->text();
        label.icon = button_->icon();
        label.iconSize = button_->iconSize();
        button_->style()->drawControl(QStyle::CE_PushButtonLabel, &label, &painter, button_);
        // Ends the event here; passed on, the button's own painting would draw over this.
        return true;
    }

  private:
    QPushButton* button_;
};

}  // namespace

void MakeFlat(QPushButton* button) {
    button->setFlat(true);
    // Qt's flat button has no frame at rest and would read as a label on the
    // grey window; the flat look users know has a face and a thin frame.
    new FlatFrame(button);
}

}  // namespace yuanfen
