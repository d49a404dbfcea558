// The flat button look: the button's face, a thin black frame (twice as
// thick while it has the focus), and a darker face while it is held down.
// Painted by hand rather than by a style sheet: Qt's style-sheet engine is
// the largest single cost of the window's start-up, in time and in memory,
// for one button.
#pragma once

#include <QObject>

class QPushButton;

namespace yuanfen {

// Paints button with the flat look from now on.
void PaintFlat(QPushButton* button);

}  // namespace yuanfen
