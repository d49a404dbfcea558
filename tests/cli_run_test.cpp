// Runs the real yuanfen-cli binary, as a script would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/tom_mary.h"

extern char** environ;

namespace {

// One finished run. status is the exit code, or -1 when the binary could not be started or was
// ended by a signal.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// Reads in binary so that CR LF and NUL bytes reach the comparisons unchanged. A file that cannot
// be opened reads as an empty string, which Cli relies on when outPath leaves the out file
// uncreated.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Input and outputs go through files, not pipes, so a large input or answer cannot block the two
// processes on each other. The directory carries the process id, which keeps test processes
// running side by side apart; calls within one process share it and must not overlap.
CliResult Cli(std::vector<std::string> args, const std::string& input = "",
              const char* outPath = nullptr) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("yuanfen-cli-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto in = dir / "in", out = dir / "out", err = dir / "err";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the binary opens it.
    std::ofstream(in, std::ios::binary) << input;

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath ? outPath : out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The program's path becomes argv[0]. It has to go in before the loop below takes pointers,
    // since inserting moves the strings and would leave those pointers dangling.
    args.insert(args.begin(), YUANFEN_CLI);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid;
    // Read as a wait status, -1 does not count as a normal exit, so a spawn that fails comes out
    // as status -1 below.
    int status = -1;
    if (posix_spawn(&pid, YUANFEN_CLI, &files, nullptr, argv.data(), environ) == 0) {
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&files);
    CliResult run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    std::filesystem::remove_all(dir);
    return run;
}

// parse throws on a line that is not JSON, an empty one included, and so fails the calling test. A
// last line without its line ending counts as a line too.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// JSON keeps the CR LF of this text, where the plain output expected below has a bare LF.
const std::string kMergeText =
    "合并出错, 请检查输入是否正确.\r\n也许你应该全填中文名, 或者全填英文名.";

// Merge errors and empty answers exit with 0 as well: they are answers, not failures. After -- the
// text -Tom is taken as a name, and its dash beside Latin letters makes the merge error.
TEST(CliRun, PrintsWhatTheWindowWouldShow) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"张三", "李四"}, "缘分指数: 9%\n\n有点距离, 没关系, 加油哈. 还可以努力追求.\n"},
        {{"Romeo", "Juliet"}, "缘分指数: 94%\n\n令人羡慕的缘分. 可要好好珍惜啊.\n"},
        {{"John Smith", "Mary"},
         "合并出错, 请检查输入是否正确.\n也许你应该全填中文名, 或者全填英文名.\n"},
        {{"!!", "Mary"}, ""},
        // A lone dash is a name, as it is to most programs, not an option.
        {{"-", "Mary"}, ""},
        {{"--", "-Tom", "Mary"},
         "合并出错, 请检查输入是否正确.\n也许你应该全填中文名, 或者全填英文名.\n"},
    };
    for (const auto& c : cases) {
        const CliResult run = Cli(c.args);
        EXPECT_EQ(run.status, 0) << c.args[0];
        EXPECT_EQ(run.out, c.out) << c.args[0];
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliRun, JsonCarriesTheBoxExactly) {
    const CliResult result = Cli({"--json", "TOM", "MARY"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, yuanfen::expected::kTomMaryLine);

    const auto merge = nlohmann::json::parse(Cli({"--json", "张三", "Mary"}).out);
    EXPECT_EQ(merge, (nlohmann::json{{"outcome", "merge-error"},
                                     {"title", "出错啦..."},
                                     {"icon", "warning"},
                                     {"text", kMergeText}}));

    EXPECT_EQ(Cli({"--json", "", "Mary"}).out, "{\"outcome\":\"none\"}\n");
}

TEST(CliRun, JsonlAnswersEveryLineInOrderAndFlagsBadOnes) {
    // Byte positions count from 1 within the line. In the sixth line {"boy":" takes 8 bytes, so
    // the bad \xff is byte 9; in the tenth, {"boy":"TOM","girl": takes 20, so -1e400, too large
    // for a double, starts at byte 21.
    const std::string input =
        "{\"boy\":\"张三\",\"girl\":\"李四\"}\n"
        "not json\n"
        "{\"boy\":\"TOM\"}\n"
        "{\"boy\":\"TOM\",\"girl\":7}\n"
        "[1,2]\n"
        "{\"boy\":\"\xff\",\"girl\":\"A\"}\n"
        "\n"
        "{\"girl\":\"MARY\",\"boy\":\"TOM\",\"note\":1}\r\n"
        "{\"boy\":\"!!\",\"girl\":\"A\"}\n"
        "{\"boy\":\"TOM\",\"girl\":-1e400}\n"
        "1e400";
    const CliResult run = Cli({"--jsonl"}, input);
    EXPECT_EQ(run.status, 1);
    const auto lines = JsonLines(run.out);
    // The blank seventh line and the last one, which has no line ending, are answered too, so
    // answer n belongs to line n. ASSERT stops the test before the indexing below could run past
    // the end.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0]["index"], 9);
    EXPECT_EQ(lines[1], (nlohmann::json{{"error", "line 2: not valid JSON (at byte 1)"}}));
    EXPECT_EQ(lines[2], (nlohmann::json{{"error", "line 3: missing field \"girl\""}}));
    EXPECT_EQ(lines[3], (nlohmann::json{{"error", "line 4: field \"girl\" is not a string"}}));
    EXPECT_EQ(lines[4], (nlohmann::json{{"error", "line 5: not a JSON object"}}));
    EXPECT_EQ(lines[5], (nlohmann::json{{"error", "line 6: not valid UTF-8 (at byte 9)"}}));
    EXPECT_EQ(lines[6], (nlohmann::json{{"error", "line 7: empty line"}}));
    EXPECT_EQ(lines[7]["index"], 14);
    EXPECT_EQ(lines[8], (nlohmann::json{{"outcome", "none"}}));
    EXPECT_EQ(lines[9],
              (nlohmann::json{{"error", "line 10: not valid JSON (a bad number at byte 21)"}}));
    EXPECT_EQ(lines[10],
              (nlohmann::json{{"error", "line 11: not valid JSON (a bad number at byte 1)"}}));

    const CliResult good = Cli({"--jsonl"}, "{\"boy\":\"A\",\"girl\":\"B\"}\n");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(JsonLines(good.out).at(0)["index"], 12);
}

TEST(CliRun, JsonlLineIsOneObjectAndNothingElse) {
    // tomMary has no line ending, so each case adds what it needs, while answer brings its own.
    // The pair is 27 bytes long, which puts a NUL right after it at byte 28 and one after a blank
    // at 29.
    const std::string tomMary(yuanfen::expected::kTomMaryPair);
    const std::string answer(yuanfen::expected::kTomMaryLine);
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        // The NULs are added by std::string(1, '\0'), because text built from a plain literal
        // would stop at the first NUL.
        std::string input;
        int status;
        std::string out;
    } cases[] = {
        {"blanks after the object", tomMary + " \t \r\n", 0, answer},
        {"NUL after the object", tomMary + std::string(1, '\0') + "\n", 1,
         "{\"error\":\"line 1: not valid JSON (a NUL byte at byte 28)\"}\n"},
        {"NUL and garbage after the object",
         tomMary + std::string(1, '\0') + " not json {{{\n" + tomMary + "\n", 1,
         "{\"error\":\"line 1: not valid JSON (a NUL byte at byte 28)\"}\n" + answer},
        {"blank, NUL after the object", tomMary + " " + std::string(1, '\0'), 1,
         "{\"error\":\"line 1: not valid JSON (a NUL byte at byte 29)\"}\n"},
        {"garbage after the object", tomMary + " x\n", 1,
         "{\"error\":\"line 1: not valid JSON (the object is not closed, or something follows "
         "it)\"}\n"},
        {"a second object", tomMary + tomMary + "\n", 1,
         "{\"error\":\"line 1: not valid JSON (at byte 28)\"}\n"},
        {"byte order mark opening the input", bom + tomMary + "\n" + tomMary + "\n", 0,
         answer + answer},
        {"byte order mark on line 2", tomMary + "\n" + bom + tomMary + "\n", 1,
         answer + "{\"error\":\"line 2: not valid JSON (a byte order mark at byte 1)\"}\n"},
        {"byte order mark on every line", bom + tomMary + "\n" + bom + tomMary + "\n", 1,
         answer + "{\"error\":\"line 2: not valid JSON (a byte order mark at byte 1)\"}\n"},
        {"byte order mark alone", bom + "\n", 1, "{\"error\":\"line 1: empty line\"}\n"},
        // The parser looks one byte past a lone null, where the reader leaves
        // every line's end, the last line's too.
        {"a null and a blank", tomMary + "\nnull \nnull ", 1,
         answer + "{\"error\":\"line 2: not a JSON object\"}\n" +
             "{\"error\":\"line 3: not a JSON object\"}\n"},
        {"byte order mark alone on line 2", "\n" + bom + "\n", 1,
         "{\"error\":\"line 1: empty line\"}\n"
         "{\"error\":\"line 2: not valid JSON (a byte order mark at byte 1)\"}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliResult run = Cli({"--jsonl"}, c.input);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

// The doubled backslashes keep the escapes in the JSON text for the binary to decode. a?a gives 1,
// -1, 1: the first two add up to 0, the last stays 1, and 0 1 reads as 1.
TEST(CliRun, JsonlEscapesReachTheCalculationAsTheirCodeUnits) {
    // 啊 + a lone surrogate + 啊 gives the letters a?a: index 1. Were the
    // surrogate lost or mangled, the boy's name would change its outcome.
    const CliResult run = Cli({"--jsonl"},
                              "{\"boy\":\"\\u554a\\uD800\",\"girl\":\"\\u554A\"}\n"
                              "{\"boy\":\"\\u554a\\u0000D800\",\"girl\":\"\\u554A\"}\n"
                              "{\"boy\":\"TOM\\uDFFF\",\"girl\":\"MARY\"}\n");
    EXPECT_EQ(run.status, 0);
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["index"], 1);
    EXPECT_EQ(lines[1]["outcome"], "merge-error");  // NUL and then the Latin text D800
    EXPECT_EQ(lines[2]["outcome"], "merge-error");  // a lone surrogate is no Latin letter
}

TEST(CliRun, JsonlCountsALineWithoutItsLineEnding) {
    // A line of exactly the limit, then one a byte longer, with either ending.
    const std::string head = R"({"boy":"A","girl":"B","note":")";
    // The 2 leaves room for the closing quote and brace, so the line is 1048576 bytes exactly;
    // with 1 in its place the next line comes to 1048577.
    const std::string atLimit = head + std::string(1024 * 1024 - head.size() - 2, 'x') + "\"}";
    const std::string overLimit = head + std::string(1024 * 1024 - head.size() - 1, 'x') + "\"}";
    ASSERT_EQ(atLimit.size(), 1024u * 1024u);
    const std::string refused = "{\"error\":\"line 1: longer than 1048576 bytes\"}\n";
    // The note field does not enter the answer, so a short line with the same names supplies the
    // expected text. The ASSERT makes sure it is no error.
    const std::string twelve = Cli({"--jsonl"}, "{\"boy\":\"A\",\"girl\":\"B\"}\n").out;
    ASSERT_NE(twelve.find("\"index\":12,"), std::string::npos);
    for (const std::string ending : {"\n", "\r\n"}) {
        SCOPED_TRACE(ending.size() == 1 ? "LF" : "CR LF");
        const CliResult at = Cli({"--jsonl"}, atLimit + ending + atLimit + ending);
        EXPECT_EQ(at.status, 0);
        EXPECT_EQ(at.out, twelve + twelve);
        const CliResult over = Cli({"--jsonl"}, overLimit + ending);
        EXPECT_EQ(over.status, 1);
        EXPECT_EQ(over.out, refused);
    }
}

TEST(CliRun, JsonlRefusesAnOverlongLineAndGoesOn) {
    const std::string longName(1024 * 1024, 'A');
    const CliResult run =
        Cli({"--jsonl"},
            "{\"boy\":\"" + longName + "\",\"girl\":\"B\"}\n{\"boy\":\"A\",\"girl\":\"B\"}\n");
    EXPECT_EQ(run.status, 1);
    const auto lines = JsonLines(run.out);
    // Two lines, not more: the rest of the overlong line is skipped up to its LF instead of being
    // read as lines of its own.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"error", "line 1: longer than 1048576 bytes"}}));
    EXPECT_EQ(lines[1]["index"], 12);
}

// Status 2 tells a wrong call from status 1, a batch with bad lines or a failed output. Of the
// names, \xc3( lacks the second byte of its sequence and \xed\xa0\x80 encodes a surrogate, which
// UTF-8 forbids.
TEST(CliRun, UsageErrorsSayWhatIsWrongOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "yuanfen-cli: expected two names, BOY and GIRL (see --help)\n"},
        {{"A", "B", "C"}, "yuanfen-cli: expected two names, BOY and GIRL (see --help)\n"},
        {{"--jason", "A", "B"}, "yuanfen-cli: unknown option --jason (see --help)\n"},
        // An option is repeated escaped: it cannot set the terminal's title,
        // clear the screen or turn the line around.
        {{"--\x1b]0;PWNED\x07\x1b[2J", "A", "B"},
         "yuanfen-cli: unknown option --\\x1b]0;PWNED\\x07\\x1b[2J (see --help)\n"},
        {{"--\xe2\x80\xae\xc2\x9b\xff", "A", "B"},
         "yuanfen-cli: unknown option --\\u202e\\u009b\\xff (see --help)\n"},
        {{"--jsonl", "A"},
         "yuanfen-cli: --jsonl reads the names from standard input, not from arguments\n"},
        {{"--json", "--jsonl"}, "yuanfen-cli: --json and --jsonl go alone, once\n"},
        {{"\xc3(", "B"}, "yuanfen-cli: the boy's name is not valid UTF-8\n"},
        {{"A", "\xed\xa0\x80"}, "yuanfen-cli: the girl's name is not valid UTF-8\n"},
    };
    for (const auto& c : cases) {
        const CliResult run = Cli(c.args);
        // The expected message labels a failure here, since args is empty in the first case and
        // has no args[0].
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliRun, AnOutputThatCannotBeWrittenIsAFailure) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"张三", "李四"}, {"--jsonl"}}) {
        // On Linux a write to /dev/full fails with no space left, so the status 1 comes from the
        // write and not from the names.
        const CliResult run = Cli(args, "{\"boy\":\"A\",\"girl\":\"B\"}\n", "/dev/full");
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.err, "yuanfen-cli: cannot write the output\n");
    }
}

TEST(CliRun, HelpAndVersion) {
    const CliResult help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: yuanfen-cli", 0), 0u);
    const CliResult version = Cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "yuanfen-cli " YUANFEN_VERSION "\n");
}

}  // namespace
