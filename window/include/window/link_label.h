// The credit line as a link: it looks like the plain label it is drawn as, but
// takes keyboard focus and opens on a click, Enter or Space, as links do.
// QLabel's own rich-text links would underline and recolour it, and screen
// readers would not see them as links.
#pragma once

#include <QLabel>

namespace yuanfen {

class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    explicit LinkLabel(QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace yuanfen
