// Conversions between the UTF-8 of the outside world and the UTF-16 the
// calculation counts in. Strict both ways: ill-formed input is refused rather
// than patched with replacement characters, because that would change a name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yuanfen::cli {

// Whether text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// text as UTF-16, or nothing when it is not well-formed UTF-8.
std::optional<std::u16string> FromUtf8(std::string_view text);

// Well-formed UTF-8 text as UTF-16, into out, whose room is reused; empty
// when text is not well-formed.
void FromUtf8Into(std::string_view text, std::u16string& out);

// text as UTF-8; a lone surrogate becomes U+FFFD, since UTF-8 cannot carry it.
std::string ToUtf8(std::u16string_view text);

}  // namespace yuanfen::cli
