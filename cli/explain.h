// --explain: every step of one calculation, for a person checking an answer by
// hand. It runs the calculation's own steps and watches the fold through its
// observer, so what it shows is what the calculation did.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/command.h"
#include "calc/outcome.h"
#include "calc/pinyin.h"

namespace yuanfen::cli {

struct Explanation {
    std::u16string boy;  // as given
    std::u16string girl;
    std::u16string strippedBoy;  // after StripSymbols
    std::u16string strippedGirl;
    std::optional<Script> script;  // once screening accepted the names
    std::optional<std::u16string> letters;
    std::optional<std::vector<std::int16_t>> digits;
    std::vector<std::vector<std::int16_t>> passes;
    std::optional<std::vector<std::int16_t>> pair;  // the two entries the index is read from
    Outcome outcome;
};

// The steps of the calculation for a boy's and a girl's name.
Explanation Explain(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table);

// One "step: value" line a step, the outcome last.
std::string ExplainText(const Explanation& explanation);

// The same steps as one JSON object; a step not reached is left out.
nlohmann::ordered_json ExplainJson(const Explanation& explanation);

}  // namespace yuanfen::cli
