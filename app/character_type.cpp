#include "app/character_type.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace yuanfen {

namespace {

bool CharacterTypeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

Utf8CharacterType::Utf8CharacterType() {
    // A locale that is not installed leaves the C library in "C".
    std::setlocale(LC_ALL, "");
    if (CharacterTypeIsUtf8()) return;
    if (const char* all = std::getenv("LC_ALL")) userLcAll_ = all;
    setenv("LC_ALL", "C.UTF-8", 1);
    replaced_ = true;
}

void Utf8CharacterType::Restore() {
    if (!replaced_) return;
    replaced_ = false;
    if (userLcAll_) {
        setenv("LC_ALL", userLcAll_->c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    // Where the user's locale is installed, its categories come back; where
    // not, the C library keeps C.UTF-8.
    std::setlocale(LC_ALL, "");
    if (!CharacterTypeIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace yuanfen
