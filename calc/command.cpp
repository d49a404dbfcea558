#include "calc/command.h"

#include <array>
#include <cstddef>
#include <memory_resource>
#include <new>

#include "calc/index.h"
#include "calc/script.h"

namespace yuanfen {

namespace {

// The longest syllable, "chuang", has six letters.
constexpr std::size_t kMostLettersPerCharacter = 6;

// Room on the stack for the digit list of ordinary names; longer ones spill
// over to the heap in one allocation.
constexpr std::size_t kStackBytes = 512;

}  // namespace

std::variant<Script, Outcome> Screen(std::u16string_view boy, std::u16string_view girl) {
    if (HoldsOnlySymbols(boy) || HoldsOnlySymbols(girl)) return Nothing{};

    // IsNonLatin and IsUniformScript of each name, read at once.
    const NameScript b = ReadScript(boy);
    const NameScript g = ReadScript(girl);
    if (b.nonLatin != g.nonLatin) return MergeError{};

    // Tested on the names as typed: a blank inside a Latin name makes it mixed.
    if (!b.uniform || !g.uniform) return MergeError{};

    // Both names agree, so the joined text has a Latin letter exactly when the boy's has.
    return b.nonLatin ? Script::Chinese : Script::Latin;
}

std::variant<std::u16string, Outcome> LetterString(std::u16string_view boy,
                                                   std::u16string_view girl,
                                                   const PinYinTable& table) {
    const auto screened = Screen(boy, girl);
    if (const auto* early = std::get_if<Outcome>(&screened)) return *early;
    std::u16string letters;
    ForEachLetter(boy, girl, std::get<Script>(screened), table,
                  [&letters](char16_t letter) { letters.push_back(letter); });
    return letters;
}

Outcome Calculate(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
                  const Yield& yield) {
    const auto screened = Screen(boy, girl);
    if (const auto* early = std::get_if<Outcome>(&screened)) return *early;
    const Script script = std::get<Script>(screened);

    std::array<std::byte, kStackBytes> stack;
    std::pmr::monotonic_buffer_resource memory(stack.data(), stack.size());
    // Room for every letter, and a capacity for the pad, so the list never
    // grows by parts; the values are written straight in and the list then
    // cut to the letters there were.
    const std::size_t units = boy.size() + girl.size();
    const std::size_t most = script == Script::Latin ? units : units * kMostLettersPerCharacter;
    DigitList digits(&memory);
    try {
        digits.reserve(most + 1);
        digits.resize(most);
    } catch (const std::bad_alloc&) {
        return MergeError{};  // names too long to hold: refused like a fold that failed
    }

    bool fits = true;
    std::int16_t* next = digits.data();
    const UpperTable& upper = UpperCase();
    const CodeTables& codes = CodeTablesOnce();
    ForEachLetter(boy, girl, script, table, [&](char16_t letter) {
        if (const auto value = CharValue(letter, upper, codes)) {
            *next++ = *value;
        } else {
            fits = false;
        }
    });
    if (!fits) return MergeError{};
    digits.resize(static_cast<std::size_t>(next - digits.data()));
    return FoldIndex(digits, yield);
}

}  // namespace yuanfen
