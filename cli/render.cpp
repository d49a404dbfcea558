#include "cli/render.h"

#include "cli/utf.h"

namespace yuanfen::cli {

namespace {

std::string OutcomeName(OutcomeKind kind) {
    switch (kind) {
        case OutcomeKind::Nothing:
            return "none";
        case OutcomeKind::MergeError:
            return "merge-error";
        case OutcomeKind::Result:
            return "result";
    }
    return "none";
}

}  // namespace

std::string PlainText(const Outcome& outcome) {
    if (!outcome.box) return {};
    std::string text = ToUtf8(outcome.box->text);
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    out.push_back('\n');
    return out;
}

nlohmann::ordered_json OutcomeJson(const Outcome& outcome) {
    nlohmann::ordered_json json;
    json["outcome"] = OutcomeName(outcome.kind);
    if (outcome.kind == OutcomeKind::Result) {
        json["index"] = outcome.index;
        json["verdict"] = ToUtf8(outcome.verdict);
    }
    if (outcome.box) {
        json["title"] = ToUtf8(outcome.box->title);
        json["icon"] = std::string(IconName(outcome.box->icon));
        json["text"] = ToUtf8(outcome.box->text);
    }
    return json;
}

std::string JsonLine(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace yuanfen::cli
