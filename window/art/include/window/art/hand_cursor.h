// The pointing-hand cursor shown over clickable text. hand.xpm is the
// drawing, compiled in as the C array an XPM is, so showing the cursor reads
// no file. Qt has no 4-bit image format, so "16 colours" here means an
// 8-bit image whose colour table stays that short.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>

namespace yuanfen {

// The embedded cursor: a 32 x 32 Format_Indexed8 white hand with a black
// outline, index finger up.
QImage LoadHandCursorImage();

// The pixel of LoadHandCursorImage() that clicks, the tip of the index finger, as
// the drawing's own header gives it.
QPoint HandCursorHotSpot();

// The hand as a cursor with its hot spot; needs a QGuiApplication.
QCursor HandCursor();

}  // namespace yuanfen
