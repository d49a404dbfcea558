// Text that came from input, made safe to repeat on a terminal. Every message
// that echoes a name or an argument goes through here, so that no input can
// start a line of its own, drive the terminal (an escape sequence that sets its
// title or clears it) or turn the text around it (a bidi control).
//
// Escaped, one code point at a time: the C0 controls, DEL and the C1 controls
// (U+0080 to U+009F); Unicode's Bidi_Control set (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069); what is not well-formed (each byte of an
// ill-formed UTF-8 sequence, a lone surrogate); and the backslash itself, so
// that the text stays readable back unambiguously. They are written as ls and
// git quote file names: \t, \n, \r and \\ by name, other ASCII controls and
// ill-formed bytes as \xNN, the rest as \uNNNN. Everything else passes as it is.
#pragma once

#include <string>
#include <string_view>

namespace yuanfen {

// text, UTF-8, fit for a terminal, what is listed above escaped.
std::string Escaped(std::string_view text);

// utf16 as UTF-8 fit for a terminal, what is listed above escaped.
std::string Escaped(std::u16string_view utf16);

}  // namespace yuanfen
