// Notices when one of the program's X11 windows is destroyed from outside (a
// tool's "windowclose", a crashed window manager) rather than asked to close.
// Qt goes on as if nothing happened: a running calculation would still show
// its boxes, a box's modal loop would never end, and the program would live
// on with nothing on screen. Wayland has no such request.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace yuanfen {

class DestroyWatch : public QAbstractNativeEventFilter {
  public:
    // Calls onDestroyed when window's native window is destroyed; watches
    // from construction to destruction. The X errors that Qt's later
    // requests on the destroyed window bring are dropped, then and after.
    DestroyWatch(const QWidget* window, std::function<void()> onDestroyed);
    ~DestroyWatch() override;
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    const QWidget* window_;
    std::function<void()> onDestroyed_;
};

}  // namespace yuanfen
