// A label that reports a click, as the credit line needs: QLabel itself only
// follows links inside rich text, which would underline and recolour it.
#pragma once

#include <QLabel>

namespace yuanfen {

class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace yuanfen
