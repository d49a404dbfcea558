// FMain, the program's one window: two name boxes, the Calculate button, and a
// white panel with the icon and the credit line. It adds no rule of its own to
// the calculation: it reads the boxes, hands them to the core, and shows the
// outcome through the Desktop it was given.
#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "box/nesting.h"
#include "calc/pinyin.h"
#include "window/desktop.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace yuanfen {

class DestroyWatch;
class LinkLabel;

// Builds the syllable table; InitPinYinTable unless a test says otherwise.
using TableBuilder = std::function<bool(PinYinTable&)>;

// Where the credit line leads: the address set at build time, or else the
// about page under the prefix the program runs from.
QUrl MakerPage();

class FMain : public QWidget {
    Q_OBJECT
  public:
    explicit FMain(std::unique_ptr<Desktop> desktop = std::make_unique<QtDesktop>(),
                   TableBuilder buildTable = {}, QWidget* parent = nullptr);
    ~FMain() override;

    QLineEdit* txtBoyName() const { return txtBoyName_; }
    QLineEdit* txtGirlName() const { return txtGirlName_; }
    QPushButton* cmdCalc() const { return cmdCalc_; }

    // How many calculations are running now, one inside another.
    int runningCalculations() const { return running_; }

  public slots:
    void cmdCalc_Click();
    void lblPresent_Click();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void Load(const TableBuilder& buildTable);
    [[noreturn]] void WindowDestroyed();
    // Puts the heart into imgLeft and the window icon at the screen's pixel ratio.
    void ShowHeart();

    std::unique_ptr<Desktop> desktop_;
    PinYinTable pinYinTable_;
    bool closed_ = false;
    bool centred_ = false;
    int running_ = 0;
    qreal heartRatio_ = 0;
    std::unique_ptr<DestroyWatch> destroyWatch_;

    QWidget* shpLeft_ = nullptr;
    QLabel* lblBoyName_ = nullptr;
    QLabel* lblGirlName_ = nullptr;
    QLabel* imgLeft_ = nullptr;
    QLabel* lblBack_ = nullptr;
    LinkLabel* lblPresent_ = nullptr;
    QLineEdit* txtBoyName_ = nullptr;
    QLineEdit* txtGirlName_ = nullptr;
    QPushButton* cmdCalc_ = nullptr;
};

}  // namespace yuanfen
