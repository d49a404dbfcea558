#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/fmain.h"

namespace {

// Without this, Qt's answer to a missing display is a page about platform plugins.
bool HasDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        // The companion is installed or built beside this program.
        const std::string self = argc > 0 ? argv[0] : "yuanfen";
        const std::string cli = self.substr(0, self.rfind('/') + 1) + "yuanfen-cli";
        std::fprintf(stderr,
                     "yuanfen: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "for the command line, try: %s 张三 李四\n",
                     cli.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yuanfen"));
    // Lets Wayland compositors match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.yuanfen.Yuanfen"));
    yuanfen::FMain window;
    window.show();
    return app.exec();
}
