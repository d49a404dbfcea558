#include "calc/command.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include "calc/index.h"
#include "calc/script.h"
#include "calc/strip.h"
#include "calc/upper.h"

namespace yuanfen {

namespace {

// The longest syllable, "chuang", has six letters.
constexpr std::size_t kMostLettersPerCharacter = 6;

// More letters than this cannot be folded: the upper bound of their list
// leaves 16 bits, and the fold refuses them without looking at the values.
constexpr std::size_t kMostLetters = 32768;

// Room for n values: on the stack up to N, on the heap beyond; none when
// the heap has none to give.
template <class T, std::size_t N>
class Room {
  public:
    explicit Room(std::size_t n) {
        if (n > N) [[unlikely]] {
            heap_.reset(new (std::nothrow) T[n]);
        }
        T* const start = n > N ? heap_.get() : stack_.data();
        if (start) values_ = std::span<T>(start, n);
    }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    bool held() const { return values_.data() != nullptr; }
    std::span<T> values() const { return values_; }

  private:
    std::array<T, N> stack_;
    std::unique_ptr<T[]> heap_;
    std::span<T> values_;
};

Outcome Ended(const Outcome& outcome, Observer* observer) {
    if (observer) observer->Ended(outcome);
    return outcome;
}

Outcome Refused(Refusal reason, Observer* observer) {
    if (observer) observer->Refused(reason);
    return Ended(MergeError{}, observer);
}

}  // namespace

Outcome Calculate(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
                  const Yield& yield, Observer* observer) {
    // The names joined, boy first, without their strip characters; stripping
    // the join and stripping each name give the same text. Names too long to
    // hold are refused like a fold that cannot take them. With no observer to
    // be shown the names as typed, the join is uppercased in the same pass,
    // as the letter string wants it.
    const Room<char16_t, 256> joined(boy.size() + girl.size());
    if (!joined.held()) return Refused(Refusal::TooLong, observer);
    const bool uppercased = observer == nullptr;
    const auto strip = [uppercased](std::u16string_view name, char16_t* out) {
        return uppercased ? StripSymbols(name, out, ToUpper) : StripSymbols(name, out);
    };
    char16_t* const start = joined.values().data();
    char16_t* const boyEnd = strip(boy, start);
    char16_t* const end = strip(girl, boyEnd);
    const std::u16string_view strippedBoy(start, static_cast<std::size_t>(boyEnd - start));
    const std::u16string_view strippedGirl(boyEnd, static_cast<std::size_t>(end - boyEnd));
    if (observer) observer->Screened(strippedBoy, strippedGirl);
    if (strippedBoy.empty() || strippedGirl.empty()) return Ended(Nothing{}, observer);

    const bool nonLatin = IsNonLatin(boy);
    if (nonLatin != IsNonLatin(girl)) {
        return Refused(nonLatin ? Refusal::OnlyGirlLatin : Refusal::OnlyBoyLatin, observer);
    }
    // Tested on the names as typed: a blank inside a Latin name makes it mixed.
    // A name without a Latin letter is uniform already, so only a Latin one
    // needs the sweep.
    const bool boyUniform = nonLatin || IsUniformScript(boy);
    const bool girlUniform = nonLatin || IsUniformScript(girl);
    if (!boyUniform) return Refused(Refusal::BoyNotUniform, observer);
    if (!girlUniform) return Refused(Refusal::GirlNotUniform, observer);
    // Both names agree, so the join has a Latin letter exactly when the boy's has.
    const Script script = nonLatin ? Script::Chinese : Script::Latin;
    if (observer) observer->ScriptRead(script);

    // The joined text, uppercased if it is not yet: its letters, or the text its pinyin is made of.
    const std::u16string_view joinedText(start, static_cast<std::size_t>(end - start));

    // Room for every letter up to the most the fold takes, and the pad.
    const std::size_t most =
        script == Script::Latin ? joinedText.size() : joinedText.size() * kMostLettersPerCharacter;
    const Room<std::int16_t, 512> room(std::min(most, kMostLetters) + 1);
    if (!room.held()) return Refused(Refusal::TooLong, observer);
    // Values go straight into the room; the list is made of what came.
    std::int16_t* const first = room.values().data();
    std::int16_t* next = first;
    std::int16_t* const full = first + room.values().size();
    bool fits = true;
    const auto take = [&](char16_t letter, std::int16_t value) {
        if (observer) observer->Letter(letter);
        if (next == full) [[unlikely]] {
            fits = false;
        } else {
            *next++ = value;
        }
    };
    // A syllable's values are copied whole while the room has space for all
    // of them, padding included; the pad is written over by what follows.
    const auto takeSpelling = [&](const PinYinTable::Spelling& spelling) {
        const auto width = static_cast<std::ptrdiff_t>(spelling.values.size());
        if (observer || full - next < width) [[unlikely]] {
            for (std::size_t i = 0; i < spelling.size; ++i) {
                take(spelling.letters[i], spelling.values[i]);
            }
            return;
        }
        std::memcpy(next, spelling.values.data(), sizeof spelling.values);
        next += spelling.size;
    };
    if (script == Script::Latin) {
        // Uppercasing a second time changes nothing: a Latin name holds
        // nothing but characters whose uppercase is one of A to Z.
        for (const char16_t c : joinedText) {
            const char16_t letter = ToUpper(c);
            take(letter, CharValue(letter));
        }
    } else {
        if (!uppercased) std::transform(start, end, start, ToUpper);
        GetPinYin(joinedText, table, takeSpelling);
    }
    if (!fits) return Refused(Refusal::TooLong, observer);
    DigitList digits(room.values(), static_cast<std::size_t>(next - first));
    if (observer) observer->Digits(digits.values());
    return Ended(FoldIndex(digits, yield, observer), observer);
}

}  // namespace yuanfen
