// What a face that shows the steps of a calculation is told of them. The
// calculation runs the same either way: an observer only watches, so what it
// shows is what the calculation did.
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
    OnlyBoyLatin,    // the boy's name has a Latin letter and the girl's none
    OnlyGirlLatin,   // the girl's name has a Latin letter and the boy's none
    BoyNotUniform,   // the boy's Latin name holds something other than letters
    GirlNotUniform,  // the girl's likewise
    NoLetters,       // nothing of the names has a letter in pinyin
    TooLong,         // more letters than the fold's 16-bit counters can hold
    PassFailed,      // a folding pass failed
    NoNumber,        // the second digit came out negative: the pair reads as no number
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

}  // namespace yuanfen
