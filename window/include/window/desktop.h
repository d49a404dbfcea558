// What the window asks of the desktop: modal message boxes and opening a web
// page. It is an interface so that tests can see every box the window would
// show, and every page it would open, without a person to close them.
#pragma once

#include <QUrl>

#include "box/box.h"

class QMessageBox;
class QWidget;

namespace yuanfen {

class Desktop {
  public:
    virtual ~Desktop() = default;

    // Shows box modally over parent and returns once the user has closed it.
    virtual void ShowMessageBox(QWidget* parent, const Box& box) = 0;

    // Asks the desktop to open url in the default browser; failures go unreported.
    virtual void OpenUrl(const QUrl& url) = 0;
};

// The real desktop: QMessageBox and QDesktopServices.
class QtDesktop : public Desktop {
  public:
    void ShowMessageBox(QWidget* parent, const Box& box) override;
    void OpenUrl(const QUrl& url) override;
};

// A ready, not yet shown, message box for box: its icon, title, text and one
// OK button; Ctrl+C copies the text exactly, CR LF included.
QMessageBox* BuildMessageBox(QWidget* parent, const Box& box);

}  // namespace yuanfen
