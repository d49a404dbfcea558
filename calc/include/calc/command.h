// The Calculate command: two names as typed in, one outcome out. It keeps no
// state of its own, so a second command started from inside a yield runs to its
// end without disturbing the first. Screening only reads the names; the letter
// string is streamed letter by letter, so an ordinary calculation allocates
// nothing on the heap.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "calc/outcome.h"
#include "calc/pinyin.h"
#include "calc/strip.h"
#include "calc/upper.h"
#include "calc/yield.h"

namespace yuanfen {

// Where the letter string of two accepted names comes from.
enum class Script {
    Latin,    // the names themselves, uppercased
    Chinese,  // their pinyin
};

// The script of two names, or the outcome that ends the command before any
// folding (nothing shown, or the merge error).
std::variant<Script, Outcome> Screen(std::u16string_view boy, std::u16string_view girl);

// Passes each letter of the letter string of two screened names to take: the
// names joined, boy first, stripped and uppercased, then turned into pinyin
// for the Chinese script.
template <class Take>
void ForEachLetter(std::u16string_view boy, std::u16string_view girl, Script script,
                   const PinYinTable& table, Take&& take) {
    const UpperTable& uppercase = UpperCase();
    for (const std::u16string_view name : {boy, girl}) {
        for (const char16_t c : name) {
            if (IsStripSymbol(c)) continue;
            const char16_t upper = uppercase[c];
            if (script == Script::Latin) {
                take(upper);
            } else {
                ForEachPinYinLetter(upper, table, take);
            }
        }
    }
}

// The letter string the two names fold into, or the outcome that ends the
// command before any folding.
std::variant<std::u16string, Outcome> LetterString(std::u16string_view boy,
                                                   std::u16string_view girl,
                                                   const PinYinTable& table);

// The outcome of the command for a boy's and a girl's name; Nothing when the
// yield said stop.
Outcome Calculate(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
                  const Yield& yield = {});

}  // namespace yuanfen
