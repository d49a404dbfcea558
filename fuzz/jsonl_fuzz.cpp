// Fuzz target for the --jsonl batch mode: any bytes, cut into lines, must give
// one well-formed JSON line per input line; a handler that has answered other
// inputs before must answer as one new to this input does, the quick parser as
// the careful one, and streaming the whole input must give the same bytes as
// handling its lines one by one.
#include <sys/mman.h>
#include <unistd.h>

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

void CheckOutput(const std::string& raw, bool ok, std::size_t number) {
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
        if (ok) Fail(kTarget, "line %zu: an error output marked ok: %s", number, out.c_str());
        const std::string prefix = "line " + std::to_string(number) + ": ";
        const auto& error = json["error"];
        if (!error.is_string() || !error.get_ref<const std::string&>().starts_with(prefix)) {
            Fail(kTarget, "line %zu: error does not start with \"%s\": %s", number, prefix.c_str(),
                 out.c_str());
        }
        return;
    }
    if (!ok) Fail(kTarget, "line %zu: an outcome output marked not ok: %s", number, out.c_str());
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
    const int in = memfd_create("jsonl-fuzz-in", 0);
    const int out = memfd_create("jsonl-fuzz-out", 0);
    if (in < 0 || out < 0) Fail(kTarget, "cannot open memory files");
    if (::write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        Fail(kTarget, "cannot write the input to a memory file");
    ::lseek(in, 0, SEEK_SET);
    yuanfen::cli::JsonlEnd end;
    try {
        end = yuanfen::cli::RunJsonl(in, out, BuiltInTable(kTarget));
    } catch (const std::exception& e) {
        Fail(kTarget, "RunJsonl threw: %s", e.what());
    } catch (...) {
        Fail(kTarget, "RunJsonl threw a non-exception");
    }
    if (!end.failures.empty()) Fail(kTarget, "RunJsonl failed: %s", end.failures[0].c_str());
    std::string written(static_cast<std::size_t>(::lseek(out, 0, SEEK_END)), '\0');
    if (::pread(out, written.data(), written.size(), 0) != static_cast<ssize_t>(written.size()))
        Fail(kTarget, "cannot read the output back");
    ::close(in);
    ::close(out);
    return {std::move(written), end.allGood};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string expected;
    bool allGood = true;
    static yuanfen::cli::LineHandler shared(BuiltInTable(kTarget));
    static yuanfen::cli::LineHandler careful(BuiltInTable(kTarget), false);
    yuanfen::cli::LineHandler own(BuiltInTable(kTarget));
    std::size_t number = 1;
    // Like the reader: a final line feed ends the last line rather than starting one.
    for (std::size_t begin = 0; begin < input.size(); ++number) {
        const std::size_t end = std::min(input.find('\n', begin), input.size());
        const std::string_view line = input.substr(begin, end - begin);
        // Copies, since an answer lasts only until the handler's next line.
        std::string result, fresh, checked;
        bool ok = false, freshOk = false, checkedOk = false;
        try {
            const auto answer = shared.Handle(line, number);
            result = answer.output;
            ok = answer.ok;
            const auto freshAnswer = own.Handle(line, number);
            fresh = freshAnswer.output;
            freshOk = freshAnswer.ok;
            const auto checkedAnswer = careful.Handle(line, number);
            checked = checkedAnswer.output;
            checkedOk = checkedAnswer.ok;
        } catch (const std::exception& e) {
            Fail(kTarget, "line %zu: HandleLine threw: %s", number, e.what());
        } catch (...) {
            Fail(kTarget, "line %zu: HandleLine threw a non-exception", number);
        }
        CheckOutput(result, ok, number);
        if (result != fresh || ok != freshOk) {
            Fail(kTarget, "line %zu: a used handler gave %s where a fresh one gave %s", number,
                 Shown(result).c_str(), Shown(fresh).c_str());
        }
        if (result != checked || ok != checkedOk) {
            Fail(kTarget, "line %zu: the quick parser gave %s where the careful one gave %s",
                 number, Shown(result).c_str(), Shown(checked).c_str());
        }
        expected += result;
        allGood = allGood && ok;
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
