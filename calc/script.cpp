#include "calc/script.h"

#include "calc/upper.h"

namespace yuanfen {

NameScript ReadScript(std::u16string_view text) {
    // Every character falls on the first one's side exactly when the name
    // does not hold both kinds, so one sweep noting which kinds it holds
    // answers both questions.
    const UpperTable& upper = UpperCase();
    bool latin = false;
    bool other = false;
    for (const char16_t c : text) (IsLatinLetter(upper[c]) ? latin : other) = true;
    return {!latin, !(latin && other)};
}

}  // namespace yuanfen
