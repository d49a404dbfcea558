// JSON may spell any UTF-16 code unit as a \u escape, lone surrogates too, but
// JSON parsers refuse those. So before parsing, each lone surrogate escape
// is rewritten as \u0000 followed by its four hex digits, and each real
// \u0000 is doubled; after parsing the two marks are turned back. The mapping
// is one-to-one, so every name arrives exactly as its code units were written.
#pragma once

#include <string>
#include <string_view>

namespace yuanfen::cli {

// Whether json may hold a \u escape; without one there is nothing to shield.
bool HasUnitEscape(std::string_view json);

// json with its lone surrogate escapes shielded from the JSON parser, into out.
void ShieldSurrogates(std::string_view json, std::string& out);

// A parsed string with the shielded code units restored, into out.
void UnshieldSurrogates(std::u16string_view text, std::u16string& out);

}  // namespace yuanfen::cli
