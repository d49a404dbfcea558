/*
 * Turns the arguments into a request, carries it out by mode and gives the exit status: 0 for
 * finished work, 1 for output that could not be written or a batch with a bad line or a failure, 2
 * for a usage error. Each mode but the batch queues its text in one Writer and ends in Finish,
 * whose flush decides whether the status stands. Messages go to standard error, apart from the
 * results.
 */
#include "cli/program.h"

#include <string>

#include "calc/command.h"
#include "cli/args.h"
#include "cli/explain.h"
#include "cli/jsonl.h"
#include "cli/render.h"
#include "cli/writer.h"

namespace yuanfen::cli {

namespace {

constexpr int kIn = 0, kOut = 1, kErr = 2;

// What Write and Flush return is dropped: a failure here has nowhere left to be reported.
void Complain(std::string_view message) {
    Writer err(kErr);
    err.Write("yuanfen-cli: " + std::string(message) + "\n");
    err.Flush();
}

// What the work's own outcome says, unless the output could not be written:
// a full disk must not pass for a finished run.
int Finish(Writer& out, int status) {
    if (!out.Flush()) {
        Complain("cannot write the output");
        return 1;
    }
    return status;
}

int Run(const Request& request) {
    Writer out(kOut);
    switch (request.mode) {
        case Mode::Help:
            out.Write(HelpText());
            return Finish(out, 0);
        case Mode::Version:
            out.Write("yuanfen-cli " YUANFEN_VERSION "\n");
            return Finish(out, 0);
        default:
            break;
    }

    const PinYinTable& table = BuiltInPinYinTable();

    if (request.mode == Mode::Jsonl) {
        // The batch writes to kOut itself and out holds nothing, so Finish is not needed.
        const JsonlEnd end = RunJsonl(kIn, kOut, table);
        for (const auto& failure : end.failures) Complain(failure);
        return end.allGood && end.failures.empty() ? 0 : 1;
    }

    if (request.mode == Mode::Explain || request.mode == Mode::ExplainJson) {
        const auto explanation = Explain(request.boy, request.girl, table);
        out.Write(request.mode == Mode::ExplainJson ? JsonLine(ExplainJson(explanation))
                                                    : ExplainText(explanation));
        return Finish(out, 0);
    }

    // A merge error is an answer too and leaves the status 0.
    const Outcome outcome = Calculate(request.boy, request.girl, table);
    out.Write(request.mode == Mode::Json ? JsonLine(OutcomeJson(outcome)) : PlainText(outcome));
    return Finish(out, 0);
}

}  // namespace

int RunProgram(std::span<const std::string_view> args) {
    const auto parsed = ParseArgs(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        Complain(error->message);
        return 2;
    }
    return Run(std::get<Request>(parsed));
}

}  // namespace yuanfen::cli
