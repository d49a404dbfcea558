#include <QApplication>
#include <cstdio>

#include "app/display_failure.h"
#include "window/fmain.h"

int main(int argc, char** argv) {
    const std::string cli = yuanfen::CliBeside(argc > 0 ? argv[0] : "yuanfen");
    if (!yuanfen::NamesADisplay()) {
        std::fputs(yuanfen::NoDisplayLine(cli).c_str(), stderr);
        return 1;
    }
    auto watch = std::make_unique<yuanfen::DisplayFailureWatch>(cli);
    QApplication app(argc, argv);
    watch.reset();
    QApplication::setApplicationName(QStringLiteral("yuanfen"));
    // Lets Wayland compositors match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.yuanfen.Yuanfen"));
    yuanfen::FMain window;
    window.show();
    return app.exec();
}
