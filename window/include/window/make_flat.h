// The flat button look: the button's face, a thin black frame (twice as
// thick while it has the focus), and a darker face while it is held down.
// Painted by hand rather than by a style sheet: Qt's style-sheet engine is
// the largest single cost of the window's start-up, in time and in memory,
// for one button.
#pragma once

class QPushButton;

namespace yuanfen {

// Gives a push button the flat look, from now on: the nearest Qt has to the
// native flat style of Windows.
void MakeFlat(QPushButton* button);

}  // namespace yuanfen
