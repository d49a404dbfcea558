/*
 * Renders an outcome as plain text or as JSON, both drawing on the box BoxFor gives for it.
 */
#include "cli/render.h"

#include "cli/utf.h"

namespace yuanfen::cli {

std::string_view OutcomeName(const Outcome& outcome) {
    if (std::holds_alternative<MergeError>(outcome)) return "merge-error";
    if (std::holds_alternative<Result>(outcome)) return "result";
    return "none";
}

std::string PlainText(const Outcome& outcome) {
    const auto box = BoxFor(outcome);
    // No box gives an empty string, without even the line feed.
    if (!box) return {};
    std::string text = ToUtf8(box->text);
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR before a line feed is dropped: "a\r\nb" becomes "a\nb\n", while a lone CR
        // stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    out.push_back('\n');
    return out;
}

nlohmann::ordered_json OutcomeJson(const Outcome& outcome) {
    nlohmann::ordered_json json;
    json["outcome"] = OutcomeName(outcome);
    if (const auto* result = std::get_if<Result>(&outcome)) {
        json["index"] = result->index;
        json["verdict"] = ToUtf8(Verdict(result->index));
    }
    // Without a box these keys are absent, not null.
    if (const auto box = BoxFor(outcome)) {
        json["title"] = ToUtf8(box->title);
        json["icon"] = std::string(IconName(box->icon));
        json["text"] = ToUtf8(box->text);
    }
    return json;
}

std::string JsonLine(const nlohmann::ordered_json& value) {
    // Indent -1 keeps the value on one line; replace puts U+FFFD for ill-formed UTF-8, where dump
    // would throw by default.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace yuanfen::cli
