// Notices when the window's X11 window is destroyed from outside (a tool's
// "windowclose", a crashed window manager) rather than asked to close. Qt goes
// on as if nothing happened: a running calculation would still show its boxes
// and the program would live on with no window. Wayland has no such request.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace yuanfen {

class DestroyWatch : public QAbstractNativeEventFilter {
  public:
    // Calls onDestroyed when window's native window is destroyed; watches
    // from construction to destruction.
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
