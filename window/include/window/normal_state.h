// Keeps a fixed-size top-level window in its normal state where no X11 window
// manager owns it, and a modal box on screen everywhere.
//
// Qt's Wayland decoration (bradient) draws minimise and maximise buttons
// whatever the window's flags say, and acts on them without asking. A maximise
// makes the compositor demand the whole screen, which a fixed-size window
// cannot fill: Weston then ends the connection with a protocol error. A
// minimise hides the window for good, since xdg-shell has no request that
// brings it back. Neither request can be taken back once sent, but a surface
// that is unmapped and mapped again starts afresh in the normal state, so that
// is what the guard does, right after the request and before the compositor
// can answer it.
//
// A dialog is unmapped by its own hide, which ends its exec() (Qt 6.8 gives
// no way around that, and a dialog hidden any other way would lose its
// modality); ExecInNormalState then runs exec() again, which maps it afresh.
// The same remap brings back a box that another X11 client unmapped or a
// window manager minimised: an invisible box would still block its window.
#pragma once

class QDialog;
class QWidget;

namespace yuanfen {

// Watches window (a top-level widget) and turns every maximise or minimise of
// it back into the normal state, and maps a dialog again that was unmapped
// from outside; for a window that is no dialog, does nothing on X11.
void KeepNormalState(QWidget* window);

// Runs dialog->exec() until the dialog is answered, through every remap of
// KeepNormalState, and returns the answer; Rejected if the dialog is deleted.
int ExecInNormalState(QDialog* dialog);

}  // namespace yuanfen
