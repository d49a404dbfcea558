/*
 * Turns the command line's words into a Request, or into a UsageError for the first problem met.
 * ParseArgs sorts the words into options and names in one pass, settles the mode once all of them
 * are seen, and decodes the names from UTF-8 last, in the modes that take a pair.
 */
#include "cli/args.h"

#include <vector>

#include "box/escape.h"
#include "cli/utf.h"

namespace yuanfen::cli {

namespace {

constexpr std::string_view kHelp =
    "Usage: yuanfen-cli [--json] [--] BOY GIRL\n"
    "       yuanfen-cli --explain [--json] [--] BOY GIRL\n"
    "       yuanfen-cli --jsonl < pairs.jsonl\n"
    "\n"
    "Prints the fate index of a boy's and a girl's name, exactly as the yuanfen\n"
    "window would show it. Both names must be in Chinese characters, or both in\n"
    "Latin letters. Nothing is printed when the window would show nothing.\n"
    "\n"
    "  --json     print one JSON object with the outcome, title, icon and text\n"
    "  --explain  show every step: the names stripped, the letters, the digits,\n"
    "             each pass of the fold, why names are refused, and the box the\n"
    "             window shows (with --json, as JSON)\n"
    "  --jsonl    read {\"boy\":...,\"girl\":...} lines from standard input and\n"
    "             write one JSON object per line; a bad line gets {\"error\":...}\n"
    "             and makes the exit status 1\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "  --         end of options, for names that start with '-'\n";

}  // namespace

std::string_view HelpText() { return kHelp; }

std::variant<Request, UsageError> ParseArgs(std::span<const std::string_view> args) {
    Request request;
    std::vector<std::string_view> names;
    bool optionsDone = false;
    bool explain = false;
    for (const std::string_view arg : args) {
        // A lone "-" and an empty argument count as names, as does everything after "--".
        if (!optionsDone && arg.size() > 1 && arg.front() == '-') {
            if (arg == "--") {
                optionsDone = true;
            } else if (arg == "--help" || arg == "-h") {
                // Returns at once, so words after it go unchecked: "--help --bogus" gives help,
                // "--bogus --help" an error.
                return Request{Mode::Help, {}, {}};
            } else if (arg == "--version") {
                return Request{Mode::Version, {}, {}};
            } else if (arg == "--json" && request.mode == Mode::Plain) {
                // Taken from Plain alone, so in "--json --json" or "--jsonl --json" the second
                // word falls through to the error below.
                request.mode = Mode::Json;
            } else if (arg == "--jsonl" && request.mode == Mode::Plain) {
                request.mode = Mode::Jsonl;
            } else if (arg == "--json" || arg == "--jsonl") {
                return UsageError{"--json and --jsonl go alone, once"};
            } else if (arg == "--explain") {
                if (explain) return UsageError{"--explain goes once"};
                explain = true;
            } else {
                return UsageError{"unknown option " + Escaped(arg) + " (see --help)"};
            }
            continue;
        }
        names.push_back(arg);
    }

    // Combined after the loop, so "--explain --json" and "--json --explain" both end as
    // ExplainJson.
    if (explain) {
        if (request.mode == Mode::Jsonl) return UsageError{"--explain takes one pair, not --jsonl"};
        request.mode = request.mode == Mode::Json ? Mode::ExplainJson : Mode::Explain;
    }
    if (request.mode == Mode::Jsonl) {
        if (!names.empty())
            return UsageError{"--jsonl reads the names from standard input, not from arguments"};
        return request;
    }
    // Guards names[0] and names[1] below; the modes that take no pair have returned by now.
    if (names.size() != 2) return UsageError{"expected two names, BOY and GIRL (see --help)"};
    auto boy = FromUtf8(names[0]);
    if (!boy) return UsageError{"the boy's name is not valid UTF-8"};
    auto girl = FromUtf8(names[1]);
    if (!girl) return UsageError{"the girl's name is not valid UTF-8"};
    request.boy = std::move(*boy);
    request.girl = std::move(*girl);
    return request;
}

}  // namespace yuanfen::cli
