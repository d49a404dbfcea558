#include "calc/command.h"

#include "calc/index.h"
#include "calc/script.h"
#include "calc/strip.h"

namespace yuanfen {

std::variant<std::u16string, Outcome> LetterString(std::u16string_view boy,
                                                   std::u16string_view girl,
                                                   const PinYinTable& table) {
    const std::u16string b(boy);
    const std::u16string g(girl);

    std::u16string strippedBoy = b;
    std::u16string strippedGirl = g;
    if (StripSymbols(strippedBoy).empty() || StripSymbols(strippedGirl).empty()) {
        return Nothing{};
    }

    std::u16string boyCopy = b;
    std::u16string girlCopy = g;
    if (IsNonLatin(boyCopy) != IsNonLatin(girlCopy)) return MergeError{};

    // Tested on the names as typed: a blank inside a Latin name makes it mixed.
    const bool boyUniform = IsUniformScript(b);
    const bool girlUniform = IsUniformScript(g);
    if (!boyUniform || !girlUniform) return MergeError{};

    std::u16string joined = b + g;
    StripSymbols(joined);
    if (IsNonLatin(joined)) return GetPinYin(joined, table);
    return joined;
}

Outcome Calculate(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table,
                  const Yield& yield) {
    auto letters = LetterString(boy, girl, table);
    if (auto* early = std::get_if<Outcome>(&letters)) return std::move(*early);
    return ComputeIndex(std::get<std::u16string>(letters), yield);
}

}  // namespace yuanfen
