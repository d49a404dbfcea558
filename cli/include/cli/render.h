// How the command line shows an outcome: as the text the window's box would
// hold, or as one JSON object carrying the box's exact text.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "box/box.h"
#include "calc/outcome.h"

namespace yuanfen::cli {

// The outcome's name on the wire: "result", "merge-error" or "none".
std::string_view OutcomeName(const Outcome& outcome);

// The box's text with CR LF as plain newlines and a final newline; empty for nothing.
std::string PlainText(const Outcome& outcome);

// The outcome as a JSON object, keys in a fixed order.
nlohmann::ordered_json OutcomeJson(const Outcome& outcome);

// One compact JSON line, newline included.
std::string JsonLine(const nlohmann::ordered_json& value);

}  // namespace yuanfen::cli
