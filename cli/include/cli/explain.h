// --explain: every step of one calculation, for a person checking an answer by
// hand. It is the calculation itself with an observer that records what it
// did, so nothing is screened or folded a second time for the explanation.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/observer.h"
#include "calc/outcome.h"
#include "calc/pinyin.h"

namespace yuanfen::cli {

struct Explanation {
    std::u16string boy;  // as given
    std::u16string girl;
    std::u16string strippedBoy;  // without the strip characters
    std::u16string strippedGirl;
    std::optional<Refusal> refusal;  // why it ended in the merge error
    std::optional<Script> script;    // once screening accepted the names
    std::u16string letters;
    std::optional<std::vector<std::int16_t>> digits;
    std::vector<std::vector<std::int16_t>> passes;
    std::optional<std::pair<std::int16_t, std::int16_t>> pair;  // what the index is read from
    Outcome outcome;
};

// The steps of the calculation for a boy's and a girl's name.
Explanation Explain(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table);

// One "step: value" line a step, then the outcome and the box the window
// shows for it. What the names hold is written escaped (box/escape.h), so no
// name can start a line of its own or reach the terminal as a command.
std::string ExplainText(const Explanation& explanation);

// The same steps as one JSON object; a step not reached is left out.
nlohmann::ordered_json ExplainJson(const Explanation& explanation);

}  // namespace yuanfen::cli
