// What Qt and GLib say while the window starts. Their words are held in
// memory, so that a start-up that fails can print the program's own line
// first and theirs after it, and a start-up that goes well passes them on to
// stderr as they came. Memory, not a file: a start-up that fails for want of
// file descriptors has none to spare for one.
#pragma once

#include <string>

namespace yuanfen {

// The program's line for a library that gives up once start-up is over.
extern const std::string kLibraryGaveUpLine;

// Holds Qt's and GLib's messages from now on. A fatal one ends the program
// at once with status 1: first the line failureLine gives, then what was
// held, then the fatal message.
void HoldLibraryWords(const std::string& (*failureLine)());

// Writes what was held to stderr, in order, and lets Qt's and GLib's
// messages through from now on; a fatal one still ends the program with a
// line of the program's first and status 1, not with the library's signal.
void ReleaseLibraryWords();

// Writes line and then what was held to stderr; fit for a signal handler.
void WriteFailure(const std::string& line);

}  // namespace yuanfen
