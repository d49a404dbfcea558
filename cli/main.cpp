/*
 * Turns the arguments into one run of the program and an exit status. main parses them, Run
 * carries out the chosen mode, and Finish checks that standard output took everything. Status 2
 * means bad usage, 1 a bad batch line or failed input or output, and 0 anything else, whatever the
 * outcome for the names.
 */
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "calc/command.h"
#include "cli/args.h"
#include "cli/explain.h"
#include "cli/jsonl.h"
#include "cli/render.h"

namespace {

void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// What the work's own outcome says, unless the output could not be written:
// a full disk must not pass for a finished run.
int Finish(int status) {
    // Output is buffered, so a failed write may show only at the flush; ferror catches one that
    // failed earlier.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("yuanfen-cli: cannot write the output\n", stderr);
        return 1;
    }
    return status;
}

int Run(const yuanfen::cli::Request& request) {
    using namespace yuanfen;
    // Help and version return here, before the table is asked for.
    switch (request.mode) {
        case cli::Mode::Help:
            Print(cli::HelpText());
            return 0;
        case cli::Mode::Version:
            Print("yuanfen-cli " YUANFEN_VERSION "\n");
            return 0;
        default:
            break;
    }

    const PinYinTable& table = BuiltInPinYinTable();

    if (request.mode == cli::Mode::Jsonl) {
        // The batch writes to the descriptor itself, bypassing stdout's buffer, so it reports its
        // own write failures through end.failures.
        const cli::JsonlEnd end = cli::RunJsonl(STDIN_FILENO, STDOUT_FILENO, table);
        for (const auto& failure : end.failures)
            std::fprintf(stderr, "yuanfen-cli: %s\n", failure.c_str());
        return end.allGood && end.failures.empty() ? 0 : 1;
    }

    if (request.mode == cli::Mode::Explain || request.mode == cli::Mode::ExplainJson) {
        const auto explanation = cli::Explain(request.boy, request.girl, table);
        Print(request.mode == cli::Mode::ExplainJson ? cli::JsonLine(cli::ExplainJson(explanation))
                                                     : cli::ExplainText(explanation));
        return 0;
    }

    const Outcome outcome = Calculate(request.boy, request.girl, table);
    Print(request.mode == cli::Mode::Json ? cli::JsonLine(cli::OutcomeJson(outcome))
                                          : cli::PlainText(outcome));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // With argc 0 both ends are argv, giving an empty list; skipping a name that isn't there would
    // start the range past its end.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = yuanfen::cli::ParseArgs(args);
    if (const auto* error = std::get_if<yuanfen::cli::UsageError>(&parsed)) {
        std::fprintf(stderr, "yuanfen-cli: %s\n", error->message.c_str());
        return 2;
    }
    return Finish(Run(std::get<yuanfen::cli::Request>(parsed)));
}
