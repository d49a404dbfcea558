#include "calc/command.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include "calc/fold.h"
#include "calc/index.h"
#include "calc/script.h"
#include "calc/strip.h"
#include "calc/upper.h"
#include "calc/value.h"

namespace yuanfen {

namespace {

// Memory for n values: on the stack up to N, on the heap beyond; none when
// the heap has none to give.
template <class T, std::size_t N>
class Scratch {
  public:
    explicit Scratch(std::size_t n) {
        if (n > N) heap_.reset(new (std::nothrow) T[n]);
        T* const start = n > N ? heap_.get() : stack_.data();
        if (start) values_ = std::span<T>(start, n);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool held() const { return values_.data() != nullptr; }
    std::span<T> values() const { return values_; }

  private:
    std::array<T, N> stack_;
    std::unique_ptr<T[]> heap_;
    std::span<T> values_;
};

// The letter string's values, in room for up to the most the fold takes and
// a block more; a letter past them makes the names too long. Every letter is
// told to watch, whether it fits or not.
template <class Watch>
class LetterString {
    using Spelling = PinYinTable::Spelling;

  public:
    LetterString(std::span<std::int16_t> room, Watch& watch)
        : next_(room.data()),
          full_(room.data() + room.size() - Spelling::kValueBlock),
          watch_(watch) {}

    void Add(char16_t letter) {
        watch_.Letter(letter);
        if (next_ == full_) {
            tooLong_ = true;
        } else {
            *next_++ = CharValue(letter);
        }
    }

    // The spelling's values are copied in whole blocks: the block's values
    // past its letters land where the next letters or the pad will go.
    void Add(const Spelling& spelling) {
        for (const char16_t letter : spelling.letters) watch_.Letter(letter);
        const std::size_t size = spelling.letters.size();
        if (size > static_cast<std::size_t>(full_ - next_)) {
            tooLong_ = true;
            next_ = full_;
            return;
        }
        for (std::size_t at = 0; at < size; at += Spelling::kValueBlock) {
            std::memcpy(next_ + at, spelling.values + at,
                        sizeof(std::int16_t) * Spelling::kValueBlock);
        }
        next_ += size;
    }

    const std::int16_t* end() const { return next_; }
    bool tooLong() const { return tooLong_; }

  private:
    std::int16_t* next_;
    std::int16_t* const full_;
    Watch& watch_;
    bool tooLong_ = false;
};

// The steps of the command, each told to watch, up to the outcome.
template <class Watch>
Outcome Steps(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
              const Yield& yield, Watch& watch) {
    // Strip: the names joined, boy first, without their strip characters;
    // stripping the join and stripping each name give the same text. Names too
    // long to hold are refused like names too long to fold.
    const Scratch<char16_t, 256> joined(boy.size() + girl.size());
    if (!joined.held()) return MergeErrorFor(Refusal::TooLong, watch);
    char16_t* const start = joined.values().data();
    char16_t* const boyEnd = StripSymbols(boy, start);
    char16_t* const end = StripSymbols(girl, boyEnd);
    const std::u16string_view strippedBoy(start, static_cast<std::size_t>(boyEnd - start));
    const std::u16string_view strippedGirl(boyEnd, static_cast<std::size_t>(end - boyEnd));
    watch.Screened(strippedBoy, strippedGirl);
    if (strippedBoy.empty() || strippedGirl.empty()) return Nothing{};

    // Screen, on the names as typed: a blank inside a Latin name makes it
    // mixed. A name without a Latin letter holds no letter to mix with.
    const bool nonLatin = IsNonLatin(boy);
    if (nonLatin != IsNonLatin(girl)) {
        return MergeErrorFor(nonLatin ? Refusal::OnlyGirlLatin : Refusal::OnlyBoyLatin, watch);
    }
    if (!nonLatin && !IsUniformScript(boy)) return MergeErrorFor(Refusal::BoyNotLettersOnly, watch);
    if (!nonLatin && !IsUniformScript(girl))
        return MergeErrorFor(Refusal::GirlNotLettersOnly, watch);
    const Script script = nonLatin ? Script::Chinese : Script::Latin;
    watch.ScriptRead(script);

    // Uppercase the join.
    std::transform(start, end, start, ToUpper);
    const std::u16string_view text(start, static_cast<std::size_t>(end - start));

    // Letters: their values, in room for the most the fold takes, a block
    // more, and the pad.
    const std::size_t most =
        script == Script::Latin ? text.size() : text.size() * table.mostLetters();
    const std::size_t kept = std::min(most, kMostFolded);
    const Scratch<std::int16_t, 512> room(kept + PinYinTable::Spelling::kValueBlock);
    if (!room.held()) return MergeErrorFor(Refusal::TooLong, watch);
    LetterString letters(room.values(), watch);
    if (script == Script::Latin) {
        for (const char16_t letter : text) letters.Add(letter);
    } else {
        GetPinYin(text, table, [&letters](const PinYinTable::Spelling& s) { letters.Add(s); });
    }
    if (letters.tooLong()) return MergeErrorFor(Refusal::TooLong, watch);

    // Fold.
    DigitList digits(room.values(), static_cast<std::size_t>(letters.end() - room.values().data()));
    watch.Digits(digits.values());
    return FoldIndex(digits, yield, watch);
}

template <class Watch>
Outcome Run(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
            const Yield& yield, Watch& watch) {
    const Outcome outcome = Steps(boy, girl, table, yield, watch);
    watch.Ended(outcome);
    return outcome;
}

}  // namespace

Outcome Calculate(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
                  const Yield& yield) {
    Unobserved unobserved;
    return Run(boy, girl, table, yield, unobserved);
}

Outcome Calculate(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
                  const Yield& yield, Observer& observer) {
    return Run(boy, girl, table, yield, observer);
}

}  // namespace yuanfen
