// How the window program ends once its event loop has returned. Nothing is
// persisted, so nothing of Qt needs to be torn down; and on Wayland that
// teardown can wait for ever on Qt's event thread, which sits in
// wl_display_read_events after the compositor has let the window go.
#pragma once

namespace yuanfen {

// Flushes stdout and stderr and ends the process with status at once.
[[noreturn]] void ExitNow(int status);

}  // namespace yuanfen
