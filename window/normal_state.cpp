#include "window/normal_state.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "window/unmap_watch.h"

namespace yuanfen {

namespace {

constexpr Qt::WindowStates kRefused = Qt::WindowMaximized | Qt::WindowMinimized;

// A QObject of its own, so that findChild can find it.
class NormalStateGuard : public QObject {
    Q_OBJECT

  public:
    explicit NormalStateGuard(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        if (qobject_cast<QDialog*>(window)) new UnmapWatch(window, [this] { Remap(); });
    }

    // True once after a remap that ended a dialog's exec().
    bool TakeHidden() { return std::exchange(hidden_, false); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The native window exists from the first show on, and stays.
        if (watched == window_ && event->type() == QEvent::Show && !handle_) {
            handle_ = window_->windowHandle();
            if (handle_) {
                connect(handle_, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
                    if (state & kRefused) Remap();
                });
            }
        }
        return false;
    }

  private:
    void Remap() {
        if (pending_) return;
        pending_ = true;
        // Not from inside the decoration's click handler, which the unmap
        // would pull the surface from under; but before the compositor's
        // answer can be applied: it then finds no surface to apply to.
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                if (!window_ || !handle_ || !window_->isVisible()) return;
                const bool minimised = handle_->windowStates() & Qt::WindowMinimized;
                handle_->setWindowStates(Qt::WindowNoState);
                // On X11 Qt maps a minimised window again itself as it leaves
                // that state; a hide now would race that map.
                if (minimised && QGuiApplication::platformName() == QLatin1String("xcb")) return;
                if (qobject_cast<QDialog*>(window_)) {
                    hidden_ = true;
                    window_->hide();  // ExecInNormalState shows it again
                    return;
                }
                window_->hide();
                window_->show();
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    bool pending_ = false;
    bool hidden_ = false;
};

}  // namespace

void KeepNormalState(QWidget* window) {
    // An X11 window manager owns the state of the window it frames.
    if (!qobject_cast<QDialog*>(window) &&
        QGuiApplication::platformName() == QLatin1String("xcb")) {
        return;
    }
    new NormalStateGuard(window);
}

int ExecInNormalState(QDialog* dialog) {
    const QPointer<QDialog> alive(dialog);
    for (;;) {
        const int answer = dialog->exec();
        if (!alive) return QDialog::Rejected;
        auto* guard = dialog->findChild<NormalStateGuard*>(QString(), Qt::FindDirectChildrenOnly);
        if (!guard || !guard->TakeHidden()) return answer;
    }
}

}  // namespace yuanfen

#include "normal_state.moc"
