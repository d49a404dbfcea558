/*
 * Keeps a fixed order: own options are answered without Qt, startUp is built before QApplication,
 * and ExitNow leaves without running their destructors.
 */
#include <QApplication>

#include "app/exit_now.h"
#include "app/options.h"
#include "app/start_up.h"
#include "window/fmain.h"

int main(int argc, char** argv) {
    if (const auto status = yuanfen::AnswerOwnOptions(argc, argv)) return *status;
    yuanfen::StartUp startUp(argc, argv);
    QApplication app(argc, argv);
    startUp.Opened(argc, argv);
    yuanfen::FMain window;
    window.show();
    startUp.Shown(window);
    yuanfen::ExitNow(app.exec());
}
