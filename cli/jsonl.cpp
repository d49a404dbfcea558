#include "cli/jsonl.h"

#include <simdjson.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <variant>

#include "calc/command.h"
#include "cli/line_reader.h"
#include "cli/render.h"
#include "cli/surrogates.h"
#include "cli/utf.h"
#include "cli/writer.h"

namespace yuanfen::cli {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Lines longer than this skip the quick parser, whose memory grows with its
// longest line; they are rare, and the careful path handles them in full.
constexpr std::size_t kQuickBytes = 64 * 1024;

// The named field as UTF-16, or the complaint about it.
std::variant<std::u16string, std::string> Field(const nlohmann::json& object, const char* name,
                                                bool shielded) {
    const auto found = object.find(name);
    if (found == object.end()) return "missing field \"" + std::string(name) + "\"";
    if (!found->is_string()) return "field \"" + std::string(name) + "\" is not a string";
    // The parser has checked the UTF-8 already, so this conversion cannot fail.
    std::u16string text;
    FromUtf8Into(found->get_ref<const std::string&>(), text);
    if (!shielded) return text;
    std::u16string units;
    UnshieldSurrogates(text, units);
    return units;
}

}  // namespace

LineHandler::LineHandler(const PinYinTable& table, bool quick)
    : table_(table), quick_(quick), parser_(std::make_unique<simdjson::dom::parser>(kQuickBytes)) {}

LineHandler::~LineHandler() = default;

LineResult LineHandler::Bad(std::size_t number, std::string_view what) {
    nlohmann::ordered_json json;
    json["error"] = "line " + std::to_string(number) + ": " + std::string(what);
    error_ = JsonLine(json);
    return {error_, false};
}

LineResult LineHandler::TooLong(std::size_t number) {
    return Bad(number, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
}

LineResult LineHandler::Answer(std::u16string_view boy, std::u16string_view girl) {
    return {rendered_.Line(Calculate(boy, girl, table_)), true};
}

// Reads a good line's names into boy_ and girl_ without allocating; false for
// anything the careful path must look at, which then decides.
bool LineHandler::Quick(std::string_view line) {
    const bool shield = HasUnitEscape(line);
    if (shield) {
        ShieldSurrogates(line, padded_);
    } else {
        padded_.assign(line);
    }
    // The parser reads in blocks that may run past the end of its input.
    if (padded_.capacity() < padded_.size() + simdjson::SIMDJSON_PADDING) {
        padded_.reserve(padded_.size() + simdjson::SIMDJSON_PADDING);
    }
    // A parse error, invalid UTF-8 included, leaves the line to the careful path.
    simdjson::dom::object object;
    if (parser_->parse(padded_.data(), padded_.size(), false).get_object().get(object)) {
        return false;
    }
    std::string_view boy, girl;
    bool haveBoy = false, haveGirl = false;
    // The last of repeated keys counts, as with the careful parser.
    for (const auto field : object) {
        if (field.key == "boy") {
            haveBoy = !field.value.get_string().get(boy);
        } else if (field.key == "girl") {
            haveGirl = !field.value.get_string().get(girl);
        }
    }
    if (!haveBoy || !haveGirl) return false;
    FromUtf8Into(boy, shield ? unshielded_ : boy_);
    if (shield) UnshieldSurrogates(unshielded_, boy_);
    FromUtf8Into(girl, shield ? unshielded_ : girl_);
    if (shield) UnshieldSurrogates(unshielded_, girl_);
    return true;
}

// Every rule for a line, with a message for each way it can be bad.
LineResult LineHandler::Checked(std::string_view line, std::size_t number) {
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return Bad(number, "empty line");
    if (!IsUtf8(line)) return Bad(number, "not valid UTF-8");
    // A byte order mark may open the input, and is then passed over; any
    // later one is a stray character.
    if (number > 1 && line.starts_with(kBom)) {
        return Bad(number, "not valid JSON (a byte order mark at byte 1)");
    }

    const bool shielded = HasUnitEscape(line);
    std::string_view json = line;
    if (shielded) {
        ShieldSurrogates(line, shielded_);
        json = shielded_;
    }
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        // Shielding moves bytes about, so a position is only given where it did not.
        if (json != line) return Bad(number, "not valid JSON");
        return Bad(number, "not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::out_of_range&) {
        // Well-formed, but a number such as 1e400 fits no double.
        return Bad(number, "not valid JSON (a number is out of range)");
    }
    // The parser stops at a NUL as at the end of its input, so whatever
    // follows one has not been looked at.
    if (const auto nul = line.find('\0'); nul != std::string_view::npos) {
        return Bad(number, "not valid JSON (a NUL byte at byte " + std::to_string(nul + 1) + ")");
    }
    if (!object.is_object()) return Bad(number, "not a JSON object");

    auto boy = Field(object, "boy", shielded);
    if (auto* what = std::get_if<std::string>(&boy)) return Bad(number, *what);
    auto girl = Field(object, "girl", shielded);
    if (auto* what = std::get_if<std::string>(&girl)) return Bad(number, *what);
    return Answer(std::get<std::u16string>(boy), std::get<std::u16string>(girl));
}

LineResult LineHandler::Handle(std::string_view line, std::size_t number) {
    if (quick_ && line.size() <= kQuickBytes && Quick(line)) return Answer(boy_, girl_);
    return Checked(line, number);
}

JsonlEnd RunJsonl(int in, int out, const PinYinTable& table) {
    LineReader reader(in);
    Writer writer(out);
    LineHandler handler(table);
    const std::string cannotWrite = "cannot write the output";
    bool allGood = true;
    std::string_view line;
    for (std::size_t number = 1;; ++number) {
        // Whatever is answered goes out before the next wait for input.
        if (reader.NeedsRead() && !writer.Flush()) return {allGood, {cannotWrite}};
        const auto status = reader.Next(line);
        if (status == LineReader::Status::End) break;
        if (status == LineReader::Status::Failed) {
            JsonlEnd end{allGood,
                         {"cannot read the input: " + std::string(std::strerror(reader.Error()))}};
            if (!writer.Flush()) end.failures.push_back(cannotWrite);
            return end;
        }
        const LineResult result = status == LineReader::Status::TooLong
                                      ? handler.TooLong(number)
                                      : handler.Handle(line, number);
        allGood = allGood && result.ok;
        if (!writer.Write(result.output)) return {allGood, {cannotWrite}};
    }
    if (!writer.Flush()) return {allGood, {cannotWrite}};
    return {allGood, {}};
}

}  // namespace yuanfen::cli
