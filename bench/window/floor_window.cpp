// The floor that the window's start-up is measured against: the least a Qt
// Widgets program must do to show a window of the same size with the same
// Chinese texts, in plain labels and nothing else.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("缘分测试 - 愿天下有情人终成眷属    v1.1"));
    window.setFixedSize(385, 137);
    const struct {
        const char16_t* text;
        int x, y;
    } labels[] = {{u"男生姓名:", 117, 19},
                  {u"女生姓名:", 117, 52},
                  {u"=> 测试缘分 <=", 179, 99},
                  {u"by Tarvendel", 0, 107}};
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromUtf16(l.text), &window);
        label->move(l.x, l.y);
    }
    window.show();
    return app.exec();
}
