#include "window/unmap_watch.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <cstdlib>

namespace yuanfen {

namespace {

// Whether the server shows window now; a window it no longer knows counts as
// shown, since that is the destroy watch's case. The round trip comes after
// every request Qt has made, so a map Qt asked for since is seen.
bool Viewable(xcb_window_t window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return true;
    xcb_connection_t* connection = x11->connection();
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = !reply || reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

}  // namespace

UnmapWatch::UnmapWatch(QWidget* window, std::function<void()> onUnmapped)
    : QObject(window), window_(window), onUnmapped_(std::move(onUnmapped)) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb"))) return;
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

UnmapWatch::~UnmapWatch() {
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool UnmapWatch::eventFilter(QObject* watched, QEvent* event) {
    // A hide of Qt's own unmaps the window, and its notice is no news.
    if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous() && mapped_) {
        ++unmapsAsked_;
    }
    return false;
}

bool UnmapWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !window_ || window_->internalWinId() == 0) {
        return false;
    }
    const auto self = static_cast<xcb_window_t>(window_->internalWinId());
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // A notice sent by another client (high bit set) is a window manager's
    // note, not the server's word.
    switch (event->response_type) {
        case XCB_MAP_NOTIFY:
            if (static_cast<const xcb_map_notify_event_t*>(message)->window == self) mapped_ = true;
            break;
        case XCB_UNMAP_NOTIFY:
            if (static_cast<const xcb_unmap_notify_event_t*>(message)->window != self) break;
            mapped_ = false;
            if (unmapsAsked_ > 0) {
                --unmapsAsked_;
            } else if (!checking_) {
                checking_ = true;
                QMetaObject::invokeMethod(this, &UnmapWatch::CheckMapped, Qt::QueuedConnection);
            }
            break;
        default:
            break;
    }
    return false;
}

void UnmapWatch::CheckMapped() {
    checking_ = false;
    if (!window_ || !window_->isVisible() || window_->internalWinId() == 0) return;
    // A reparenting window manager unmaps and maps again at once.
    if (Viewable(static_cast<xcb_window_t>(window_->internalWinId()))) return;
    onUnmapped_();
}

}  // namespace yuanfen
