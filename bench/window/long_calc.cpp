// The longest calculation the window can run: two names whose pinyin makes
// 32766 letters, folded with the window's own event processing as its yield.
// Reports its time against the same fold with no yield, and how soon and how
// often the window answered queued events while it ran.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "calc/command.h"
#include "window/fmain.h"

namespace {

class QuietDesktop : public yuanfen::Desktop {
  public:
    explicit QuietDesktop(int& boxes) : boxes_(boxes) {}
    void ShowMessageBox(QWidget*, const yuanfen::Box&) override { ++boxes_; }
    void OpenUrl(const QUrl&) override {}

  private:
    int& boxes_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int boxes = 0;
    yuanfen::FMain window(std::make_unique<QuietDesktop>(boxes));
    window.show();
    QApplication::processEvents();

    // 啊 is "a": 16383 of them in each box make 32766 letters.
    const QString name(16383, QChar(u'啊'));
    window.txtBoyName()->setText(name);
    window.txtGirlName()->setText(name);

    const yuanfen::PinYinTable& table = yuanfen::BuiltInPinYinTable();
    QElapsedTimer clock;
    clock.start();
    const auto bare = yuanfen::Calculate(name.toStdU16String(), name.toStdU16String(), table);
    const double bareMs = clock.nsecsElapsed() / 1e6;

    double firstAnswerMs = -1;
    double lastTickMs = 0;
    double longestGapMs = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double at = clock.nsecsElapsed() / 1e6;
        longestGapMs = std::max(longestGapMs, at - lastTickMs);
        lastTickMs = at;
        ++ticks;
    });
    QTimer::singleShot(0, &window, [&] { firstAnswerMs = clock.nsecsElapsed() / 1e6; });
    clock.restart();
    ticker.start();
    window.cmdCalc()->click();
    const double windowMs = clock.nsecsElapsed() / 1e6;
    ticker.stop();

    if (!std::holds_alternative<yuanfen::Result>(bare) || boxes != 1 || firstAnswerMs < 0) {
        std::fprintf(stderr, "long_calc: the calculation did not end in one result box\n");
        return 1;
    }
    std::printf("%.1f %.1f %.2f %d %.1f\n", windowMs, bareMs, firstAnswerMs, ticks, longestGapMs);
    return 0;
}
