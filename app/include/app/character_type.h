// A UTF-8 character type for the C library, whatever the user's locale.
// Qt keeps every text in Unicode, but Xlib encodes the window's title for
// WM_NAME in the C library's character set: in the C locale (LANG unset, as
// in many containers and ssh sessions) the Chinese title becomes mojibake.
// Qt 6.8 switches the character type itself, with a four-line warning on
// every start; with a UTF-8 locale in place while Qt starts, it has no cause.
#pragma once

#include <optional>
#include <string>

namespace yuanfen {

class Utf8CharacterType {
  public:
    // Before QApplication: when the user's locale is not UTF-8 (or is not
    // installed), LC_ALL is C.UTF-8 while Qt reads it.
    Utf8CharacterType();
    Utf8CharacterType(const Utf8CharacterType&) = delete;
    Utf8CharacterType& operator=(const Utf8CharacterType&) = delete;

    // After QApplication: the user's locale again, in the environment and in
    // every category of the C library but the character type.
    void Restore();

  private:
    bool replaced_ = false;
    std::optional<std::string> userLcAll_;
};

}  // namespace yuanfen
