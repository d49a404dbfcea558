// Fuzz target for the --jsonl batch mode: any bytes, cut into lines, must give
// one well-formed JSON line per input line; a handler that has answered other
// inputs before must answer as one new to this input does, the quick parser as
// the careful one, and streaming the whole input must give the same bytes as
// handling its lines one by one.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <initializer_list>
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

// What RunJsonl wrote, and how it ended.
struct Streamed {
    std::string written;
    yuanfen::cli::JsonlEnd end;
};

// RunJsonl from in to out, which it leaves open.
Streamed Stream(int in, int out) {
    if (in < 0 || out < 0) Fail(kTarget, "cannot open the streams: %s", std::strerror(errno));
    Streamed streamed;
    try {
        streamed.end = yuanfen::cli::RunJsonl(in, out, yuanfen::BuiltInPinYinTable());
    } catch (const std::exception& e) {
        Fail(kTarget, "RunJsonl threw: %s", e.what());
    } catch (...) {
        Fail(kTarget, "RunJsonl threw a non-exception");
    }
    // As far as the writes went: a full output is longer than what it took.
    streamed.written.resize(static_cast<std::size_t>(::lseek(out, 0, SEEK_CUR)));
    if (::pread(out, streamed.written.data(), streamed.written.size(), 0) !=
        static_cast<ssize_t>(streamed.written.size()))
        Fail(kTarget, "cannot read the output back");
    ::close(in);
    ::close(out);
    return streamed;
}

int MemoryFile(std::string_view contents, unsigned flags = 0) {
    const int fd = memfd_create("jsonl-fuzz", flags);
    if (fd >= 0 &&
        ::write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
        Fail(kTarget, "cannot fill a memory file");
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// An output that takes room bytes and refuses the rest.
int FullAfter(std::size_t room) {
    const int fd = MemoryFile("", MFD_ALLOW_SEALING);
    if (::ftruncate(fd, static_cast<off_t>(room)) != 0 ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_GROW) != 0)
        Fail(kTarget, "cannot seal a memory file: %s", std::strerror(errno));
    return fd;
}

// An input that gives all of input and then fails: a socket whose peer goes
// with data left unread.
int FailsAfter(std::string_view input) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        Fail(kTarget, "cannot make a socket pair: %s", std::strerror(errno));
    if (::write(ends[0], "x", 1) != 1 ||
        ::write(ends[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        Fail(kTarget, "cannot fill a socket");
    ::close(ends[1]);
    return ends[0];
}

void ExpectFailures(const Streamed& streamed, std::initializer_list<std::string_view> failures,
                    const char* stream) {
    const auto& got = streamed.end.failures;
    if (!std::equal(got.begin(), got.end(), failures.begin(), failures.end())) {
        Fail(kTarget, "%s: RunJsonl ended with %zu failures, the first %s", stream, got.size(),
             got.empty() ? "none" : got[0].c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string expected;
    bool allGood = true;
    static yuanfen::cli::LineHandler shared(yuanfen::BuiltInPinYinTable());
    static yuanfen::cli::LineHandler careful(yuanfen::BuiltInPinYinTable(), false);
    yuanfen::cli::LineHandler own(yuanfen::BuiltInPinYinTable());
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

    const Streamed whole = Stream(MemoryFile(input), MemoryFile(""));
    ExpectFailures(whole, {}, "a memory file");
    if (whole.written != expected)
        Fail(kTarget, "RunJsonl output differs from line-by-line handling");
    if (whole.end.allGood != allGood) {
        Fail(kTarget, "RunJsonl says %s, the lines say %s", whole.end.allGood ? "good" : "bad",
             allGood ? "good" : "bad");
    }

    // An output that fills up part way keeps what it took, all of it true.
    const std::size_t room = std::hash<std::string_view>()(input) % (expected.size() + 1);
    const Streamed full = Stream(MemoryFile(input), FullAfter(room));
    if (room < expected.size()) {
        ExpectFailures(full, {"cannot write the output"}, "a full output");
    } else {
        ExpectFailures(full, {}, "an output with room");
    }
    if (full.written.size() > room || !expected.starts_with(full.written)) {
        Fail(kTarget, "an output of %zu bytes took %zu bytes that are not the answers' start", room,
             full.written.size());
    }

    // A read that fails after the input: every finished line answered, the
    // unfinished one dropped. Kept small, so the socket takes it all at once.
    if (input.size() <= 64 * 1024) {
        const Streamed failed = Stream(FailsAfter(input), MemoryFile(""));
        ExpectFailures(failed, {"cannot read the input: Connection reset by peer"},
                       "a failed read");
        const std::size_t finished = input.rfind('\n') + 1;  // 0 when there is none
        const std::size_t kept = std::count(input.begin(), input.begin() + finished, '\n');
        if (std::count(failed.written.begin(), failed.written.end(), '\n') !=
                static_cast<std::ptrdiff_t>(kept) ||
            !expected.starts_with(failed.written))
            Fail(kTarget, "a failed read lost or invented answers");
    }
    return 0;
}
