// Fuzz target for the --jsonl batch mode: any bytes, cut into lines, must give
// one well-formed JSON line per input line; a handler that has answered other
// inputs before must answer as one new to this input does; nlohmann's parser,
// an independent one, must agree on which lines are JSON and on the names they
// hold; and streaming the whole input must give the same bytes as handling
// its lines one by one.
#include <fcntl.h>
#include <simdjson.h>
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
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "calc/pinyin.h"
#include "cli/jsonl.h"
#include "cli/pair_parser.h"
#include "cli/utf.h"
#include "harness.h"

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

// A line as the reader leaves it: followed by its line end, then padding.
// (simdjson 3.0 reads the byte after a top-level null.)
struct ReadLine {
    explicit ReadLine(std::string_view line) : text(line) {
        text += '\n';
        text.append(simdjson::SIMDJSON_PADDING, '\0');
    }
    simdjson::padded_string_view View(std::size_t length) const {
        return simdjson::padded_string_view(text.data(), length, text.size());
    }
    std::string text;
};

// Whether our reason for a bad line says it is no JSON at all.
bool SaysNotJson(std::string_view reason) {
    return reason == "empty line" || reason.starts_with("not valid ");
}

// The line as nlohmann's parser can judge it as we do: JSON lets a \u escape
// spell a lone surrogate, which nlohmann refuses, so each surrogate escape
// becomes a plain one (inside a string that keeps what is JSON; elsewhere a
// \u is no JSON either way); nlohmann stops at a NUL, so a NUL becomes
// another control character, which JSON allows nowhere either; and the batch
// reads no exponent of more than 19 digits, so such an exponent loses its
// last digit (which inside a string changes nothing: so long a run of digits
// ends outside any \u escape).
std::string ForNlohmann(std::string_view line, bool& changed) {
    std::string text(line);
    changed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((text[i] | 0x20) != 'e') continue;
        std::size_t digits = i + 1;
        if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) ++digits;
        std::size_t end = digits;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end - digits > 19) {
            text[end - 1] = 'x';
            changed = true;
        }
    }
    for (std::size_t i = 0; i + 3 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == 'u' && (text[i + 2] | 0x20) == 'd' &&
            std::strchr("89abcdefABCDEF", text[i + 3]) != nullptr && text[i + 3] != '\0') {
            text[i + 2] = '0';
            changed = true;
        }
    }
    for (char& c : text) {
        if (c == '\0') {
            c = '\x01';
            changed = true;
        }
    }
    return text;
}

// Checks a line's reading against nlohmann's: the same lines are JSON, and a
// good line holds the same names.
void CheckAgainstNlohmann(std::string_view line, std::size_t number,
                          yuanfen::cli::PairParser& parser) {
    const auto read = parser.Read(ReadLine(line).View(line.size()), number);
    const auto* names = std::get_if<yuanfen::cli::Names>(&read);
    const bool json = names != nullptr || !SaysNotJson(std::get<std::string_view>(read));

    std::string_view text = line;
    const std::string_view bom = "\xEF\xBB\xBF";
    if (number == 1 && text.starts_with(bom)) text.remove_prefix(bom.size());
    // The byte order mark rule is the program's own, as is what a top-level
    // scalar's length may be: such a line is bad either way.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (text.starts_with(bom) || first == std::string_view::npos ||
        (text[first] != '{' && text[first] != '[')) {
        if (names != nullptr) Fail(kTarget, "line %zu: read as names, though no object", number);
        return;
    }
    bool changed = false;
    const std::string judged = ForNlohmann(text, changed);
    const bool accepted = nlohmann::json::accept(judged);
    if (accepted != json) {
        Fail(kTarget, "line %zu: nlohmann says %s JSON, the batch says %s: %s", number,
             accepted ? "it is" : "it is not", json ? "it is" : "it is not",
             json ? "" : std::string(std::get<std::string_view>(read)).c_str());
    }
    if (!accepted || changed) return;
    const auto object = nlohmann::json::parse(judged);
    const auto name = [&](const char* key) -> std::optional<std::u16string> {
        const auto found = object.is_object() ? object.find(key) : object.end();
        if (found == object.end() || !found->is_string()) return std::nullopt;
        return yuanfen::cli::FromUtf8(found->get_ref<const std::string&>());
    };
    const auto boy = name("boy"), girl = name("girl");
    if ((names != nullptr) != (boy && girl)) {
        Fail(kTarget, "line %zu: nlohmann %s the names, the batch %s", number,
             boy && girl ? "finds" : "does not find", names != nullptr ? "does" : "does not");
    }
    if (names != nullptr && (names->boy != *boy || names->girl != *girl))
        Fail(kTarget, "line %zu: the names differ from nlohmann's", number);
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
    static yuanfen::cli::PairParser parser;
    yuanfen::cli::LineHandler own(yuanfen::BuiltInPinYinTable());
    std::size_t number = 1;
    // Like the reader: a final line feed ends the last line rather than
    // starting one, and a CR before a line feed is part of the line ending.
    for (std::size_t begin = 0; begin < input.size(); ++number) {
        const std::size_t end = std::min(input.find('\n', begin), input.size());
        std::string_view line = input.substr(begin, end - begin);
        if (end < input.size() && line.ends_with('\r')) line.remove_suffix(1);
        const ReadLine read(line);
        const simdjson::padded_string_view padded = read.View(line.size());
        // Copies, since an answer lasts only until the handler's next line.
        std::string result, fresh;
        bool ok = false, freshOk = false;
        try {
            const auto answer = shared.Handle(padded, number);
            result = answer.output;
            ok = answer.ok;
            const auto freshAnswer = own.Handle(padded, number);
            fresh = freshAnswer.output;
            freshOk = freshAnswer.ok;
            CheckAgainstNlohmann(line, number, parser);
        } catch (const std::exception& e) {
            Fail(kTarget, "line %zu: handling threw: %s", number, e.what());
        } catch (...) {
            Fail(kTarget, "line %zu: handling threw a non-exception", number);
        }
        CheckOutput(result, ok, number);
        if (result != fresh || ok != freshOk) {
            Fail(kTarget, "line %zu: a used handler gave %s where a fresh one gave %s", number,
                 Shown(result).c_str(), Shown(fresh).c_str());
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
