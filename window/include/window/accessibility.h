// What screen readers are told about the window. Qt describes a plain QWidget
// top level as a filler and a label as static text, and lists every child
// widget, the purely decorative ones included; the window needs a window role,
// a link role for the credit line, and a tree without the white panel, the
// picture and the empty band.
#pragma once

class QWidget;

namespace yuanfen {

// Leaves widget out of its window's accessible children.
void MarkDecorative(QWidget* widget);

// Registers, once, the accessible descriptions of FMain and LinkLabel.
void InstallAccessibility();

}  // namespace yuanfen
