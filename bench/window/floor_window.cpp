// The floor that the window's start-up is measured against: the plainest Qt
// Widgets program with the same widgets, in the same places, and the same
// texts as the window, written as anyone would write it first: default
// fonts, palette and style, no table, no art, nothing checked at start.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("缘分测试 - 愿天下有情人终成眷属    v1.1"));
    window.setFixedSize(385, 137);
    (new QWidget(&window))->setGeometry(0, 0, 105, 145);
    const struct {
        const char16_t* text;
        QRect geometry;
    } labels[] = {{u"男生姓名:", {117, 19, 65, 17}},
                  {u"女生姓名:", {117, 52, 65, 17}},
                  {u"", {16, 16, 41, 41}},
                  {u"", {0, 101, 105, 23}},
                  {u"by Tarvendel", {0, 107, 105, 15}}};
    for (const auto& l : labels) {
        (new QLabel(QString::fromUtf16(l.text), &window))->setGeometry(l.geometry);
    }
    (new QLineEdit(&window))->setGeometry(179, 16, 193, 18);
    (new QLineEdit(&window))->setGeometry(179, 49, 193, 18);
    (new QPushButton(QStringLiteral("=> 测试缘分 <="), &window))->setGeometry(179, 99, 193, 25);
    window.show();
    return app.exec();
}
