#include "window/destroy_watch.h"

#include <xcb/xproto.h>

#include <QCoreApplication>
#include <QWidget>

namespace yuanfen {

DestroyWatch::DestroyWatch(const QWidget* window, std::function<void()> onDestroyed)
    : window_(window), onDestroyed_(std::move(onDestroyed)) {
    if (auto* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

DestroyWatch::~DestroyWatch() {
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool DestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit only marks an event sent by another client.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (window_->internalWinId() != 0 && destroyed->window == window_->internalWinId()) {
        onDestroyed_();
    }
    return false;
}

}  // namespace yuanfen
