// The program's own one-line answer when no display can be reached. Without it
// Qt prints a page about platform plugins and aborts. Rather than guess which
// display Qt would pick (QT_QPA_PLATFORM lists, the session type, fallbacks),
// the program lets Qt try exactly as it always does and only takes over Qt's
// fatal message at the end, so start-up costs nothing extra.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yuanfen {

// Where yuanfen-cli is: beside this program, as installed or built.
std::string CliBeside(std::string_view self);

// True when the environment names a display or a Qt platform at all.
bool NamesADisplay();

// The line for an environment that names no display.
std::string NoDisplayLine(std::string_view cli);

// The line for displays Qt tried and could not open; messages are what Qt
// logged while it tried them.
std::string UnreachableLine(const std::vector<std::string>& messages, std::string_view cli);

// While it lives, Qt's messages and whatever else is written to stderr are
// held back; a fatal message (no platform could be opened) becomes
// UnreachableLine on stderr and exit status 1. Afterwards what was held goes
// on where it was meant to go.
class DisplayFailureWatch {
  public:
    explicit DisplayFailureWatch(std::string cli);
    ~DisplayFailureWatch();
    DisplayFailureWatch(const DisplayFailureWatch&) = delete;
    DisplayFailureWatch& operator=(const DisplayFailureWatch&) = delete;
};

}  // namespace yuanfen
