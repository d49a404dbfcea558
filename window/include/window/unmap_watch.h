// Notices when one of the program's X11 windows is unmapped by another client
// (a tool's "windowunmap", a window manager's minimise) while Qt still shows
// it. Qt only marks such a window unexposed: a modal box would vanish and
// still block its window, whose close requests it then ignores.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace yuanfen {

class UnmapWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    // Calls onUnmapped (from the event loop, never from inside Qt's event
    // handling) each time window, shown as far as Qt knows, is found unmapped
    // on the X server by someone else's request; does nothing off X11.
    UnmapWatch(QWidget* window, std::function<void()> onUnmapped);
    ~UnmapWatch() override;
    UnmapWatch(const UnmapWatch&) = delete;
    UnmapWatch& operator=(const UnmapWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CheckMapped();

    QPointer<QWidget> window_;
    std::function<void()> onUnmapped_;
    bool mapped_ = false;  // as the server's last notice said
    int unmapsAsked_ = 0;  // Qt's own unmaps whose notice has not come yet
    bool checking_ = false;
};

}  // namespace yuanfen
