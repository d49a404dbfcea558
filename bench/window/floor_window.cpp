// The floor that the window's start-up is measured against: the plainest Qt
// Widgets program with the same widgets, in the same places, and the same
// texts in the same faces as the window, written as anyone would write it
// first: default palette and style, no table, no art, nothing checked at start.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "box/layout.h"

// The window's face for its labels, boxes and button: drawing in it is part
// of the work the window does.
QFont Face(bool bold) {
    QStringList families;
    for (const std::u16string_view family : yuanfen::layout::kFontChain) {
        families << QString::fromUtf16(family.data(), qsizetype(family.size()));
    }
    QFont font;
    font.setFamilies(families);
    font.setPointSize(9);
    font.setBold(bold);
    return font;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("缘分测试 - 愿天下有情人终成眷属    v1.1"));
    window.setFixedSize(385, 137);
    (new QWidget(&window))->setGeometry(0, 0, 105, 145);
    const struct {
        const char16_t* text;
        QRect geometry;
        bool windowFace;  // the credit keeps the default font, as in the window
    } labels[] = {{u"男生姓名:", {117, 19, 65, 17}, true},
                  {u"女生姓名:", {117, 52, 65, 17}, true},
                  {u"", {16, 16, 41, 41}, false},
                  {u"", {0, 101, 105, 23}, false},
                  {u"by Tarvendel", {0, 107, 105, 15}, false}};
    const QFont labelFace = Face(true);
    const QFont controlFace = Face(false);
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromUtf16(l.text), &window);
        label->setGeometry(l.geometry);
        if (l.windowFace) label->setFont(labelFace);
    }
    for (const int top : {16, 49}) {
        auto* box = new QLineEdit(&window);
        box->setGeometry(179, top, 193, 18);
        box->setFont(controlFace);
    }
    auto* button = new QPushButton(QStringLiteral("=> 测试缘分 <="), &window);
    button->setGeometry(179, 99, 193, 25);
    button->setFont(controlFace);
    window.show();
    return app.exec();
}
