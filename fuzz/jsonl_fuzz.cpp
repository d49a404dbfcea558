// Fuzz target for the --jsonl batch mode: any bytes, cut into lines, must give
// one well-formed JSON line per input line; a line rendered through the run's
// shared outcome lines must read as one rendered afresh, and streaming the
// whole input must give the same bytes as handling its lines one by one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "calc/pinyin.h"
#include "cli/jsonl.h"
#include "fuzz/harness.h"

namespace {

constexpr const char* kTarget = "jsonl_fuzz";

// An output line for a message, without its line feed.
std::string Shown(const std::string& out) {
    return out.ends_with('\n') ? out.substr(0, out.size() - 1) : out;
}

void CheckOutput(const yuanfen::cli::LineResult& result, std::size_t number) {
    const std::string& raw = result.output;
    if (raw.empty() || raw.back() != '\n') {
        Fail(kTarget, "line %zu: output does not end in a newline: %s", number, raw.c_str());
    }
    const std::string out = Shown(raw);
    if (out.find('\n') != std::string::npos) {
        Fail(kTarget, "line %zu: output holds more than one line: %s", number, out.c_str());
    }

    nlohmann::json json;
    try {
        json = nlohmann::json::parse(out);
    } catch (const std::exception& e) {
        Fail(kTarget, "line %zu: output is not valid JSON (%s): %s", number, e.what(), out.c_str());
    }
    if (!json.is_object())
        Fail(kTarget, "line %zu: output is not a JSON object: %s", number, out.c_str());

    const bool hasError = json.contains("error");
    const bool hasOutcome = json.contains("outcome");
    if (hasError == hasOutcome) {
        Fail(kTarget, "line %zu: output needs exactly one of \"error\" and \"outcome\": %s", number,
             out.c_str());
    }
    if (hasError) {
        if (result.ok)
            Fail(kTarget, "line %zu: an error output marked ok: %s", number, out.c_str());
        const std::string prefix = "line " + std::to_string(number) + ": ";
        const auto& error = json["error"];
        if (!error.is_string() || !error.get_ref<const std::string&>().starts_with(prefix)) {
            Fail(kTarget, "line %zu: error does not start with \"%s\": %s", number, prefix.c_str(),
                 out.c_str());
        }
        return;
    }
    if (!result.ok)
        Fail(kTarget, "line %zu: an outcome output marked not ok: %s", number, out.c_str());
    const auto& outcome = json["outcome"];
    if (outcome == "result") {
        const auto index = json.find("index");
        if (index == json.end() || !index->is_number_integer() || *index < -99 || *index > 99) {
            Fail(kTarget, "line %zu: result without an index in -99..99: %s", number, out.c_str());
        }
        if (!json.contains("verdict") || !json["verdict"].is_string()) {
            Fail(kTarget, "line %zu: result without a verdict: %s", number, out.c_str());
        }
    } else if (outcome == "none" || outcome == "merge-error") {
        if (json.contains("index"))
            Fail(kTarget, "line %zu: %s with an index", number, out.c_str());
    } else {
        Fail(kTarget, "line %zu: unknown outcome: %s", number, out.c_str());
    }
}

// RunJsonl on input; what it wrote and whether it called every line good.
std::pair<std::string, bool> Stream(std::string_view input) {
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&buffer, &length);
    if (in == nullptr || out == nullptr) Fail(kTarget, "cannot open memory streams");
    bool good = false;
    try {
        good = yuanfen::cli::RunJsonl(in, out, BuiltInTable(kTarget));
    } catch (const std::exception& e) {
        Fail(kTarget, "RunJsonl threw: %s", e.what());
    } catch (...) {
        Fail(kTarget, "RunJsonl threw a non-exception");
    }
    std::fclose(in);
    std::fclose(out);
    std::string written(buffer, length);
    std::free(buffer);
    return {std::move(written), good};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;  // fmemopen refuses an empty buffer; no lines, nothing to check

    std::string expected;
    bool allGood = true;
    yuanfen::cli::OutcomeLines shared;
    std::size_t number = 1;
    // Like the reader: a final line feed ends the last line rather than starting one.
    for (std::size_t begin = 0; begin < input.size(); ++number) {
        const std::size_t end = std::min(input.find('\n', begin), input.size());
        const std::string_view line = input.substr(begin, end - begin);
        yuanfen::cli::LineResult result;
        yuanfen::cli::LineResult fresh;
        try {
            result = yuanfen::cli::HandleLine(line, number, BuiltInTable(kTarget), shared);
            yuanfen::cli::OutcomeLines own;
            fresh = yuanfen::cli::HandleLine(line, number, BuiltInTable(kTarget), own);
        } catch (const std::exception& e) {
            Fail(kTarget, "line %zu: HandleLine threw: %s", number, e.what());
        } catch (...) {
            Fail(kTarget, "line %zu: HandleLine threw a non-exception", number);
        }
        CheckOutput(result, number);
        if (result.output != fresh.output || result.ok != fresh.ok) {
            Fail(kTarget, "line %zu: shared outcome lines gave %s where fresh ones gave %s", number,
                 Shown(result.output).c_str(), Shown(fresh.output).c_str());
        }
        expected += result.output;
        allGood = allGood && result.ok;
        begin = end + 1;
    }

    const auto [streamed, good] = Stream(input);
    if (streamed != expected) Fail(kTarget, "RunJsonl output differs from line-by-line handling");
    if (good != allGood) {
        Fail(kTarget, "RunJsonl says %s, the lines say %s", good ? "good" : "bad",
             allGood ? "good" : "bad");
    }
    return 0;
}
