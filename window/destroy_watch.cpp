#include "window/destroy_watch.h"

#include <xcb/xproto.h>

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace yuanfen {

namespace {

// Windows destroyed from outside. Qt still unmaps and destroys them as it
// tidies up, and the X server answers each request with an error that would
// reach the log; those errors are expected, so they go no further.
class GoneWindows : public QAbstractNativeEventFilter {
  public:
    // Installed with the first watch: a filter installed while Qt runs the
    // filters would be run twice.
    static GoneWindows& Instance() {
        static GoneWindows gone;
        return gone;
    }

    void Add(xcb_window_t window) { windows_.push_back(window); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (event->response_type != 0) return false;
        const auto* error = static_cast<const xcb_generic_error_t*>(message);
        return std::find(windows_.begin(), windows_.end(), error->resource_id) != windows_.end();
    }

  private:
    GoneWindows() { QCoreApplication::instance()->installNativeEventFilter(this); }
    std::vector<xcb_window_t> windows_;
};

}  // namespace

DestroyWatch::DestroyWatch(const QWidget* window, std::function<void()> onDestroyed)
    : window_(window), onDestroyed_(std::move(onDestroyed)) {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    GoneWindows::Instance();
    app->installNativeEventFilter(this);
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
        GoneWindows::Instance().Add(destroyed->window);
        onDestroyed_();
    }
    return false;
}

}  // namespace yuanfen
