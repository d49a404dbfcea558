#include "cli/explain.h"

#include <span>

#include "calc/box.h"
#include "calc/index.h"
#include "calc/strip.h"
#include "cli/utf.h"

namespace yuanfen::cli {

namespace {

std::string Numbers(std::span<const std::int16_t> numbers) {
    std::string text;
    for (const std::int16_t n : numbers) {
        if (!text.empty()) text += ' ';
        text += std::to_string(n);
    }
    return text;
}

std::string_view ScriptName(Script script) { return script == Script::Latin ? "latin" : "chinese"; }

std::string_view OutcomeName(const Outcome& outcome) {
    if (std::holds_alternative<MergeError>(outcome)) return "merge-error";
    if (std::holds_alternative<Result>(outcome)) return "result";
    return "none";
}

}  // namespace

Explanation Explain(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table) {
    Explanation e;
    e.boy = boy;
    e.girl = girl;
    e.strippedBoy = boy;
    StripSymbols(e.strippedBoy);
    e.strippedGirl = girl;
    StripSymbols(e.strippedGirl);

    const auto screened = Screen(boy, girl);
    if (const auto* early = std::get_if<Outcome>(&screened)) {
        e.outcome = *early;
        return e;
    }
    e.script = std::get<Script>(screened);

    const auto letters = LetterString(boy, girl, table);
    if (const auto* early = std::get_if<Outcome>(&letters)) {
        e.outcome = *early;
        return e;
    }
    e.letters = std::get<std::u16string>(letters);
    if (const auto digits = Digits(*e.letters)) e.digits.emplace(digits->begin(), digits->end());

    e.outcome =
        ComputeIndex(*e.letters, {}, [&e](FoldStage stage, std::span<const std::int16_t> d) {
            std::vector<std::int16_t> copy(d.begin(), d.end());
            if (stage == FoldStage::Pass) {
                e.passes.push_back(std::move(copy));
            } else {
                e.pair = std::move(copy);
            }
        });
    return e;
}

std::string ExplainText(const Explanation& e) {
    std::string text;
    const auto line = [&text](std::string_view step, std::string_view value) {
        text.append(step).append(": ").append(value).append("\n");
    };
    line("boy", ToUtf8(e.boy));
    line("girl", ToUtf8(e.girl));
    line("stripped", ToUtf8(e.strippedBoy) + " / " + ToUtf8(e.strippedGirl));
    if (e.script) line("script", ScriptName(*e.script));
    if (e.letters) line("letters", ToUtf8(*e.letters));
    if (e.digits) line("digits", Numbers(*e.digits));
    for (std::size_t i = 0; i < e.passes.size(); ++i) {
        line("pass " + std::to_string(i + 1), Numbers(e.passes[i]));
    }
    if (e.pair) line("pair", Numbers(*e.pair));
    std::string outcome(OutcomeName(e.outcome));
    if (const auto* result = std::get_if<Result>(&e.outcome)) {
        outcome.append(" ").append(std::to_string(result->index));
        outcome.append(" ").append(ToUtf8(Verdict(result->index)));
    }
    line("outcome", outcome);
    return text;
}

nlohmann::ordered_json ExplainJson(const Explanation& e) {
    nlohmann::ordered_json json;
    json["boy"] = ToUtf8(e.boy);
    json["girl"] = ToUtf8(e.girl);
    json["stripped"] = {{"boy", ToUtf8(e.strippedBoy)}, {"girl", ToUtf8(e.strippedGirl)}};
    if (e.script) json["script"] = ScriptName(*e.script);
    if (e.letters) json["letters"] = ToUtf8(*e.letters);
    if (e.digits) json["digits"] = *e.digits;
    if (e.script && e.digits) json["passes"] = e.passes;
    if (e.pair) json["pair"] = *e.pair;
    json["outcome"] = OutcomeName(e.outcome);
    if (const auto* result = std::get_if<Result>(&e.outcome)) {
        json["index"] = result->index;
        json["verdict"] = ToUtf8(Verdict(result->index));
    }
    return json;
}

}  // namespace yuanfen::cli
