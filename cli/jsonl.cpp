#include "cli/jsonl.h"

#include <nlohmann/json.hpp>

#include "calc/command.h"
#include "cli/line_reader.h"
#include "cli/render.h"
#include "cli/surrogates.h"
#include "cli/utf.h"

namespace yuanfen::cli {

namespace {

LineResult Bad(std::size_t number, std::string_view what) {
    nlohmann::ordered_json json;
    json["error"] = "line " + std::to_string(number) + ": " + std::string(what);
    return {JsonLine(json), false};
}

// The named field as UTF-16, or the complaint about it.
std::variant<std::u16string, std::string> Field(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) return "missing field \"" + std::string(name) + "\"";
    if (!found->is_string()) return "field \"" + std::string(name) + "\" is not a string";
    // The parser has checked the UTF-8 already, so this conversion cannot fail.
    const auto text = FromUtf8(found->get_ref<const std::string&>());
    return UnshieldSurrogates(text.value_or(std::u16string()));
}

}  // namespace

const std::string& OutcomeLines::Line(const Outcome& outcome) {
    std::string* slot = &nothing_;
    if (std::holds_alternative<MergeError>(outcome)) slot = &mergeError_;
    if (const auto* result = std::get_if<Result>(&outcome)) {
        const int at = result->index + 99;
        // The fold never gives more than two digits, but a wrong index must
        // still show as itself rather than as a neighbour's line.
        if (at < 0 || at >= static_cast<int>(results_.size())) {
            other_ = JsonLine(OutcomeJson(outcome));
            return other_;
        }
        slot = &results_[static_cast<std::size_t>(at)];
    }
    if (slot->empty()) *slot = JsonLine(OutcomeJson(outcome));
    return *slot;
}

LineResult TooLongLine(std::size_t number) {
    return Bad(number, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
}

LineResult HandleLine(std::string_view line, std::size_t number, const PinYinTable& table,
                      OutcomeLines& lines) {
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return Bad(number, "empty line");
    if (!FromUtf8(line)) return Bad(number, "not valid UTF-8");

    const std::string shielded = ShieldSurrogates(line);
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(shielded);
    } catch (const nlohmann::json::parse_error& e) {
        // Shielding moves bytes about, so a position is only given where it did not.
        if (shielded != line) return Bad(number, "not valid JSON");
        return Bad(number, "not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::out_of_range&) {
        // Well-formed, but a number such as 1e400 fits no double.
        return Bad(number, "not valid JSON (a number is out of range)");
    }
    if (!object.is_object()) return Bad(number, "not a JSON object");

    auto boy = Field(object, "boy");
    if (auto* what = std::get_if<std::string>(&boy)) return Bad(number, *what);
    auto girl = Field(object, "girl");
    if (auto* what = std::get_if<std::string>(&girl)) return Bad(number, *what);

    const Outcome outcome =
        Calculate(std::get<std::u16string>(boy), std::get<std::u16string>(girl), table);
    return {lines.Line(outcome), true};
}

bool RunJsonl(std::FILE* in, std::FILE* out, const PinYinTable& table) {
    LineReader reader(in);
    OutcomeLines lines;
    std::string line;
    bool allGood = true;
    for (std::size_t number = 1;; ++number) {
        const auto status = reader.Next(line);
        if (status == LineReader::Status::End) break;
        const LineResult result = status == LineReader::Status::TooLong
                                      ? TooLongLine(number)
                                      : HandleLine(line, number, table, lines);
        allGood = allGood && result.ok;
        std::fwrite(result.output.data(), 1, result.output.size(), out);
    }
    std::fflush(out);
    return allGood;
}

}  // namespace yuanfen::cli
