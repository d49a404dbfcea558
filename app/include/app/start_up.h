// The window's start-up, from before QApplication until its event loop has
// run once. Whatever ends it early (no display, a display Qt cannot open, a
// platform without a screen, a fatal error or a crash inside a library) ends
// it the same way: the program's own line, then what Qt and GLib said while
// they tried, unchanged, and exit status 1. The line says what the program
// was doing; the libraries' words say why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/character_type.h"

class QWidget;

namespace yuanfen {

class StartUp {
  public:
    // Ends the program at once when nothing names a display; otherwise holds
    // the libraries' words back and stands ready for a failure.
    StartUp(int argc, char** argv);
    // Ends start-up if Shown() has not (what was held goes on to stderr).
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // After QApplication: names the program for the desktop and gives back
    // the user's locale, with a UTF-8 character type. A platform
    // without a screen ends the program here, and so do arguments that
    // neither Qt nor the program takes (status 2).
    void Opened(int argc, char** argv);

    // After the window's first show: a window that got no native window ends
    // the program here; otherwise start-up ends once the event loop has run.
    void Shown(const QWidget& window);

  private:
    Utf8CharacterType characterType_;
};

// Where yuanfen-cli is: beside this program, as installed or built; escaped
// for the terminal.
std::string CliBeside(std::string_view self);

// The line for an environment that names no display.
std::string NoDisplayLine(std::string_view cli);

// The line for platforms Qt tried and could not open, each described.
std::string UnreachableLine(const std::vector<std::string>& tried, std::string_view cli);

// The line for a platform Qt opened but could not show the window on.
std::string NoWindowLine(const std::string& platform, std::string_view cli);

// The fewest open files the window starts with. Short of them a library
// below Qt can wait for ever on a descriptor it could not make, instead of
// failing, so the program refuses to start with fewer.
inline constexpr long kFewestOpenFiles = 32;

// The line for a limit on open files below kFewestOpenFiles.
std::string TooFewOpenFilesLine(long limit, std::string_view cli);

// The line for an argument that neither Qt nor the program takes, escaped.
std::string UnknownArgumentLine(std::string_view argument);

}  // namespace yuanfen
