// JSON may spell any UTF-16 code unit as a \u escape, lone surrogates too, but
// the JSON library refuses those. So before parsing, each lone surrogate escape
// is rewritten as \u0000 followed by its four hex digits, and each real
// \u0000 is doubled; after parsing the two marks are turned back. The mapping
// is one-to-one, so every name arrives exactly as its code units were written.
#pragma once

#include <string>
#include <string_view>

namespace yuanfen::cli {

// json with its lone surrogate escapes shielded from the JSON parser.
std::string ShieldSurrogates(std::string_view json);

// A parsed string with the shielded code units restored.
std::u16string UnshieldSurrogates(std::u16string_view text);

}  // namespace yuanfen::cli
