// The fate index: the letter string's character values folded down to two
// digits, read side by side as one decimal number.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "calc/codepage.h"
#include "calc/fold.h"
#include "calc/outcome.h"
#include "calc/upper.h"
#include "calc/yield.h"

namespace yuanfen {

// The value of one letter of the letter string: its uppercased character code
// minus 64, so A = 1 ... Z = 26 and "?" = -1; nothing when that leaves 16 bits.
// upper and codes are the tables behind ToUpper and CharCode, which a loop
// over many letters takes once.
inline std::optional<std::int16_t> CharValue(char16_t letter, const UpperTable& upper,
                                             const CodeTables& codes) {
    // Subtracting "A" must stay in 16 bits; adding 1 then always does. Plain
    // int arithmetic keeps the value in a register in the letter loops.
    const int shifted = codes.codes[upper[letter]] - 'A';
    if (!std::in_range<std::int16_t>(shifted)) return std::nullopt;
    return static_cast<std::int16_t>(shifted + 1);
}

// The value of one letter of the letter string.
inline std::optional<std::int16_t> CharValue(char16_t letter) {
    return CharValue(letter, UpperCase(), CodeTablesOnce());
}

// The digit list of letters, or nothing when a value does not fit.
std::optional<DigitList> Digits(std::u16string_view letters);

// Where the fold stands when it tells its observer.
enum class FoldStage {
    Pass,  // a folding pass has just ended
    Pair,  // the two entries the index is read from
};

// Sees the digit list after every pass and once more as the final pair; the
// command line explains a calculation through it.
using FoldObserver = std::function<void(FoldStage, std::span<const std::int16_t>)>;

// The outcome of folding digits, in place: their fate index; the merge error when they
// have none (no entries, a failed pass, or a second digit below zero, which
// reads as no number); nothing when the yield said stop. Yields once before
// every pass and once before every pair.
Outcome FoldIndex(DigitList& digits, const Yield& yield, const FoldObserver& observe = {});

// FoldIndex over the digit list of letters.
Outcome ComputeIndex(std::u16string_view letters, const Yield& yield,
                     const FoldObserver& observe = {});

}  // namespace yuanfen
