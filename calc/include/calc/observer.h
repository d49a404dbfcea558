// What a face that shows the steps of a calculation is told of them. There is
// one calculation: it tells every step to whatever watches it, and when nothing
// does it tells Unobserved, whose steps are empty, so what an observer is shown
// is what the calculation did and watching it changes nothing. The one thing
// not done when nothing watches or yields is the passes whose pair SummedPair
// (index.h) gives by arithmetic, with the same outcome.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "calc/outcome.h"

namespace yuanfen {

// Where the letter string of two accepted names comes from.
enum class Script {
    Latin,    // the names themselves, uppercased
    Chinese,  // their pinyin
};

// Why two names end in the merge error.
enum class Refusal {
    OnlyBoyLatin,        // the boy's name has a Latin letter and the girl's none
    OnlyGirlLatin,       // the girl's name has a Latin letter and the boy's none
    BoyNotLettersOnly,   // the boy's Latin name holds something other than letters
    GirlNotLettersOnly,  // the girl's likewise
    NoLetters,           // nothing of the names has a letter in pinyin
    TooLong,             // more letters than the fold takes (kMostFolded), or than memory holds
    PassFailed,          // a folding pass failed: a sum left 16 bits, or the yield threw
    NoNumber,            // the second digit came out negative: the pair reads as no number
};

// Sees each step of one calculation, in this order: the screened names, the
// script, each letter, the digits, the list after each pass and the final
// pair, as far as the calculation gets; a refusal where it ends in the merge
// error; then the outcome. An observer overrides the steps it wants to see.
class Observer {
  public:
    virtual ~Observer() = default;
    // The names with their strip characters removed.
    virtual void Screened(std::u16string_view /*boy*/, std::u16string_view /*girl*/) {}
    virtual void ScriptRead(Script /*script*/) {}
    virtual void Letter(char16_t /*letter*/) {}
    virtual void Digits(std::span<const std::int16_t> /*digits*/) {}
    virtual void Pass(std::span<const std::int16_t> /*digits*/) {}
    // The two entries the index is read from.
    virtual void Pair(std::int16_t /*first*/, std::int16_t /*second*/) {}
    virtual void Refused(Refusal /*reason*/) {}
    virtual void Ended(const Outcome& /*outcome*/) {}
};

// The watcher of a calculation nobody watches: the same steps as Observer's,
// none of them virtual and every one empty.
struct Unobserved {
    void Screened(std::u16string_view, std::u16string_view) {}
    void ScriptRead(Script) {}
    void Letter(char16_t) {}
    void Digits(std::span<const std::int16_t>) {}
    void Pass(std::span<const std::int16_t>) {}
    void Pair(std::int16_t, std::int16_t) {}
    void Refused(Refusal) {}
    void Ended(const Outcome&) {}
};

}  // namespace yuanfen
