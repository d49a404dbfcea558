// Keeps a fixed-size top-level window in its normal state on Wayland.
//
// Qt 6.4's Wayland decoration (bradient) draws minimise and maximise buttons
// whatever the window's flags say, and acts on them without asking. A maximise
// makes the compositor demand the whole screen, which a fixed-size window
// cannot fill: Weston then ends the connection with a protocol error. A
// minimise hides the window for good, since xdg-shell has no request that
// brings it back. Neither request can be taken back once sent, but a surface
// that is unmapped and mapped again starts afresh in the normal state, so that
// is what the guard does, right after the request and before the compositor
// can answer it.
#pragma once

class QWidget;

namespace yuanfen {

// Watches window (a top-level widget) and turns every maximise or minimise of
// it back into the normal state; does nothing off Wayland.
void KeepNormalState(QWidget* window);

}  // namespace yuanfen
