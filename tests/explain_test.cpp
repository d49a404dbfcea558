/*
 * Checks the step-by-step account of how two names become a result, from the command line to the
 * printed output. Explain takes the boy's name, the girl's name and a pinyin table and returns an
 * Explanation, which ExplainText renders as lines and ExplainJson as one object. The tests compare
 * complete renderings, so the order of steps, the wording of refusals and the point where an
 * account breaks off are all fixed. Further tests cover the limit on the number of letters and how
 * ParseArgs chooses between the two renderings or refuses the arguments.
 */
#include "cli/explain.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/pinyin.h"
#include "cli/args.h"

namespace yuanfen::cli {
namespace {

struct ExplainCase {
    const char* name;
    // The names exactly as typed, which matters because the Latin check looks at them before
    // stripping. "John Smith" strips to JohnSmith, all letters, and is still refused for its
    // blank. Stripping removes the blank, '.', '!', the digit and the backslash in these cases but
    // leaves '?' and control characters in place.
    std::u16string boy;
    std::u16string girl;
    // The whole expected output, final newline included. An account shows only the steps that were
    // reached: a refusal over mixed scripts comes before any script or letters line, while one
    // over an unreadable pair comes after all the passes. The refused line stands directly before
    // the outcome.
    std::string text;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExplainCase. It makes a failure name the case instead of dumping the bytes of the object.
void PrintTo(const ExplainCase& c, std::ostream* os) { *os << c.name; }

class ExplainPair : public ::testing::TestWithParam<ExplainCase> {};

// One comparison covers the entire text, so a missing, extra or reordered line fails the case, and
// any change of wording in the rendering has to be repeated in the table below.
TEST_P(ExplainPair, ShowsEveryStep) {
    EXPECT_EQ(ExplainText(Explain(GetParam().boy, GetParam().girl, BuiltInPinYinTable())),
              GetParam().text);
}

// For TOM and MARY the digits are places in the alphabet, 20 15 13 13 1 18 25. Each pass adds
// neighbours and keeps the remainder by ten: 35 gives 5, 26 gives 6, 19 gives 9, and the odd 25 is
// paired with 0 and gives 5. The next pass turns 5 6 9 5 into 1 4, read side by side as 14. A pair
// 0 9 reads as 9, two letters need no pass, and a single letter is padded to 1 0. Other characters
// count as their code minus 64, so a newline, 10, gives -54.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ExplainPair,
    ::testing::Values(ExplainCase{"TomMary", u"TOM", u"MARY",
                                  "boy: TOM\n"
                                  "girl: MARY\n"
                                  "stripped: TOM / MARY\n"
                                  "script: latin\n"
                                  "letters: TOMMARY\n"
                                  "digits: 20 15 13 13 1 18 25\n"
                                  "pass 1: 5 6 9 5\n"
                                  "pass 2: 1 4\n"
                                  "pair: 1 4\n"
                                  "outcome: result 14 有点距离, 没关系, 加油哈. 还可以努力追求.\n"
                                  "box: 缘分测试 - 测试结果 (information)\n"
                                  "text: 缘分指数: 14%\n"
                                  "text:\n"
                                  "text: 有点距离, 没关系, 加油哈. 还可以努力追求.\n"},
                      ExplainCase{"ZhangsanLisi", u"张三", u"李四",
                                  "boy: 张三\n"
                                  "girl: 李四\n"
                                  "stripped: 张三 / 李四\n"
                                  "script: chinese\n"
                                  "letters: zhangsanlisi\n"
                                  "digits: 26 8 1 14 7 19 1 14 12 9 19 9\n"
                                  "pass 1: 4 5 6 5 1 8\n"
                                  "pass 2: 9 1 9\n"
                                  "pass 3: 0 9\n"
                                  "pair: 0 9\n"
                                  "outcome: result 9 有点距离, 没关系, 加油哈. 还可以努力追求.\n"
                                  "box: 缘分测试 - 测试结果 (information)\n"
                                  "text: 缘分指数: 9%\n"
                                  "text:\n"
                                  "text: 有点距离, 没关系, 加油哈. 还可以努力追求.\n"},
                      ExplainCase{"AB", u"A", u"B",
                                  "boy: A\n"
                                  "girl: B\n"
                                  "stripped: A / B\n"
                                  "script: latin\n"
                                  "letters: AB\n"
                                  "digits: 1 2\n"
                                  "pair: 1 2\n"
                                  "outcome: result 12 有点距离, 没关系, 加油哈. 还可以努力追求.\n"
                                  "box: 缘分测试 - 测试结果 (information)\n"
                                  "text: 缘分指数: 12%\n"
                                  "text:\n"
                                  "text: 有点距离, 没关系, 加油哈. 还可以努力追求.\n"},
                      ExplainCase{"ABCDE", u"abc", u"de",
                                  "boy: abc\n"
                                  "girl: de\n"
                                  "stripped: abc / de\n"
                                  "script: latin\n"
                                  "letters: ABCDE\n"
                                  "digits: 1 2 3 4 5\n"
                                  "pass 1: 3 7 5\n"
                                  "pass 2: 0 5\n"
                                  "pair: 0 5\n"
                                  "outcome: result 5 有点距离, 没关系, 加油哈. 还可以努力追求.\n"
                                  "box: 缘分测试 - 测试结果 (information)\n"
                                  "text: 缘分指数: 5%\n"
                                  "text:\n"
                                  "text: 有点距离, 没关系, 加油哈. 还可以努力追求.\n"},
                      ExplainCase{"OneLetter", u"啊", u"亍",
                                  "boy: 啊\n"
                                  "girl: 亍\n"
                                  "stripped: 啊 / 亍\n"
                                  "script: chinese\n"
                                  "letters: a\n"
                                  "digits: 1\n"
                                  "pair: 1 0\n"
                                  "outcome: result 10 有点距离, 没关系, 加油哈. 还可以努力追求.\n"
                                  "box: 缘分测试 - 测试结果 (information)\n"
                                  "text: 缘分指数: 10%\n"
                                  "text:\n"
                                  "text: 有点距离, 没关系, 加油哈. 还可以努力追求.\n"},
                      ExplainCase{"MixedName", u"John Smith", u"Mary",
                                  "boy: John Smith\n"
                                  "girl: Mary\n"
                                  "stripped: JohnSmith / Mary\n"
                                  "refused: the boy's name \"John Smith\" mixes Latin letters "
                                  "with other characters (a blank, a digit, a mark): a Latin name "
                                  "must be letters only as typed, before anything is stripped\n"
                                  "outcome: merge-error\n"
                                  "box: 出错啦... (warning)\n"
                                  "text: 合并出错, 请检查输入是否正确.\n"
                                  "text: 也许你应该全填中文名, 或者全填英文名.\n"},
                      ExplainCase{"NoNumber", u"啊?", u"?",
                                  "boy: 啊?\n"
                                  "girl: ?\n"
                                  "stripped: 啊? / ?\n"
                                  "script: chinese\n"
                                  "letters: a??\n"
                                  "digits: 1 -1 -1\n"
                                  "pass 1: 0 -1\n"
                                  "pair: 0 -1\n"
                                  "refused: the pair's digits are 0 and -1, which side by side "
                                  "read 0-1, no number\n"
                                  "outcome: merge-error\n"
                                  "box: 出错啦... (warning)\n"
                                  "text: 合并出错, 请检查输入是否正确.\n"
                                  "text: 也许你应该全填中文名, 或者全填英文名.\n"},
                      ExplainCase{"Nothing", u"!!", u"Mary",
                                  "boy: !!\n"
                                  "girl: Mary\n"
                                  "stripped:  / Mary\n"
                                  "outcome: none\n"
                                  "box: none, nothing is shown\n"},
                      ExplainCase{"OnlyGirlLatin", u"张三", u"Mary",
                                  "boy: 张三\n"
                                  "girl: Mary\n"
                                  "stripped: 张三 / Mary\n"
                                  "refused: the girl's name \"Mary\" has Latin letters and the "
                                  "boy's \"张三\" none: both names must be in Latin letters, or "
                                  "both not\n"
                                  "outcome: merge-error\n"
                                  "box: 出错啦... (warning)\n"
                                  "text: 合并出错, 请检查输入是否正确.\n"
                                  "text: 也许你应该全填中文名, 或者全填英文名.\n"},
                      ExplainCase{"OnlyBoyLatin", u"Tom.", u"李四",
                                  "boy: Tom.\n"
                                  "girl: 李四\n"
                                  "stripped: Tom / 李四\n"
                                  "refused: the boy's name \"Tom.\" has Latin letters and the "
                                  "girl's \"李四\" none: both names must be in Latin letters, or "
                                  "both not\n"
                                  "outcome: merge-error\n"
                                  "box: 出错啦... (warning)\n"
                                  "text: 合并出错, 请检查输入是否正确.\n"
                                  "text: 也许你应该全填中文名, 或者全填英文名.\n"},
                      ExplainCase{"GirlNotLettersOnly", u"Tom", u"Mary3",
                                  "boy: Tom\n"
                                  "girl: Mary3\n"
                                  "stripped: Tom / Mary\n"
                                  "refused: the girl's name \"Mary3\" mixes Latin letters with "
                                  "other characters (a blank, a digit, a mark): a Latin name must "
                                  "be letters only as typed, before anything is stripped\n"
                                  "outcome: merge-error\n"
                                  "box: 出错啦... (warning)\n"
                                  "text: 合并出错, 请检查输入是否正确.\n"
                                  "text: 也许你应该全填中文名, 或者全填英文名.\n"},
                      ExplainCase{"NoLetters", u"張", u"亍",
                                  "boy: 張\n"
                                  "girl: 亍\n"
                                  "stripped: 張 / 亍\n"
                                  "script: chinese\n"
                                  "letters:\n"
                                  "digits:\n"
                                  "refused: no letter is left to fold: no character of the names "
                                  "has a syllable or a single-byte code\n"
                                  "outcome: merge-error\n"
                                  "box: 出错啦... (warning)\n"
                                  "text: 合并出错, 请检查输入是否正确.\n"
                                  "text: 也许你应该全填中文名, 或者全填英文名.\n"},
                      // Control characters, bidi controls, the backslash and lone
                      // surrogates are shown escaped: no name starts a line or
                      // reaches the terminal as a command.
                      ExplainCase{"Escaped", u"张\n三\x1b\u202e\\", u"\xD800李\r四\t",
                                  "boy: 张\\n三\\x1b\\u202e\\\\\n"
                                  "girl: \\ud800李\\r四\\t\n"
                                  "stripped: 张\\n三\\x1b\\u202e / \\ud800李\\r四\\t\n"
                                  "script: chinese\n"
                                  "letters: zhang\\nsan\\x1b??li\\rsi\\t\n"
                                  "digits: 26 8 1 14 7 -54 19 1 14 -37 -1 -1 12 9 -51 19 9 -55\n"
                                  "pass 1: 4 5 -7 0 -3 -2 1 -2 -6\n"
                                  "pass 2: 9 -7 -5 -1 -6\n"
                                  "pass 3: 2 -6 -6\n"
                                  "pass 4: -4 -6\n"
                                  "pair: -4 -6\n"
                                  "refused: the pair's digits are -4 and -6, which side by side "
                                  "read -4-6, no number\n"
                                  "outcome: merge-error\n"
                                  "box: 出错啦... (warning)\n"
                                  "text: 合并出错, 请检查输入是否正确.\n"
                                  "text: 也许你应该全填中文名, 或者全填英文名.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Brackets the limit from both sides: 32767 letters and more are refused, 32766 still fold. The
// three refused counts lie around 32767, the largest signed 16-bit value, because a count narrowed
// to 16 bits would turn negative from 32768 on and could slip under a simple upper limit.
TEST(ExplainText, SaysWhyTooManyLettersAreRefused) {
    struct Case {
        // Letters of both names together, since the limit applies to the joined list and not to
        // either name.
        std::size_t letters;
        std::string line;
    } cases[] = {
        {32767,
         "refused: 32767 letters are more than the fold's 16-bit counters can take (32766 "
         "at most)\n"},
        {32768,
         "refused: 32768 letters are more than the fold's 16-bit counters can take (32766 "
         "at most)\n"},
        {32769,
         "refused: 32769 letters are more than the fold's 16-bit counters can take (32766 "
         "at most)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        const std::u16string boy(c.letters / 2, u'A');
        // The girl's name takes the remainder of the halving, so an odd total stays exact: 32767
        // splits into 16383 and 16384.
        const std::u16string girl(c.letters - boy.size(), u'B');
        const Explanation explanation = Explain(boy, girl, BuiltInPinYinTable());
        const std::string text = ExplainText(explanation);
        // The leading newline ties the match to the start of a line, and the outcome appended to
        // it requires the refusal to come directly before the outcome with no other step between
        // them.
        EXPECT_NE(text.find("\n" + c.line + "outcome: merge-error\n"), std::string::npos);
        // One reason on the wire, however far past the limit.
        EXPECT_EQ(ExplainJson(explanation)["refused"], "too-long");
    }
    // One letter fewer folds.
    const Explanation longest =
        Explain(std::u16string(16383, u'A'), std::u16string(16383, u'B'), BuiltInPinYinTable());
    // A pair that folds has no such key at all, so a reader of the JSON can test for its presence.
    EXPECT_FALSE(ExplainJson(longest).contains("refused"));
    // The list is 16383 ones followed by 16383 twos and shrinks over 14 passes, from 16383 entries
    // through 8192 and 4096 down to 2. The last passes leave 6 6 6 7 2 2 2 8, then 2 3 4 0, then 5
    // 4, which reads as 54.
    EXPECT_EQ(ExplainJson(longest)["index"], 54);
}

// The objects are compared as dumped strings, so the order of the keys counts as well as their
// values. Steps that were not reached are left out, whereas a step that ran without producing
// anything stays: A and B need no pass and still show an empty passes array. Refusals appear as
// short codes such as only-girl-latin in place of the sentences of the text form.
TEST(ExplainJson, HoldsTheSameStepsAsOneObject) {
    struct Case {
        std::u16string boy;
        std::u16string girl;
        // The raw literals keep a backslash followed by n as two characters, which is the JSON
        // escape expected in the output; the same two characters in the name above are a real
        // newline.
        std::string json;
    } cases[] = {
        {u"张三", u"李四",
         R"({"boy":"张三","girl":"李四","stripped":{"boy":"张三","girl":"李四"},)"
         R"("script":"chinese","letters":"zhangsanlisi",)"
         R"("digits":[26,8,1,14,7,19,1,14,12,9,19,9],"passes":[[4,5,6,5,1,8],[9,1,9],[0,9]],)"
         R"("pair":[0,9],"outcome":"result","index":9,"verdict":"有点距离, 没关系, 加油哈. 还可以努力追求."})"},
        {u"A", u"B",
         R"({"boy":"A","girl":"B","stripped":{"boy":"A","girl":"B"},"script":"latin",)"
         R"("letters":"AB","digits":[1,2],"passes":[],"pair":[1,2],"outcome":"result",)"
         R"("index":12,"verdict":"有点距离, 没关系, 加油哈. 还可以努力追求."})"},
        {u"张三", u"Mary",
         R"({"boy":"张三","girl":"Mary","stripped":{"boy":"张三","girl":"Mary"},)"
         R"("refused":"only-girl-latin","outcome":"merge-error"})"},
        {u"John Smith", u"Mary",
         R"({"boy":"John Smith","girl":"Mary","stripped":{"boy":"JohnSmith","girl":"Mary"},)"
         R"("refused":"boy-not-letters-only","outcome":"merge-error"})"},
        // JSON escapes control characters itself.
        {u"张\n", u"李",
         R"({"boy":"张\n","girl":"李","stripped":{"boy":"张\n","girl":"李"},"script":"chinese",)"
         R"("letters":"zhang\nli","digits":[26,8,1,14,7,-54,12,9],"passes":[[4,5,-7,1],[9,-6]],)"
         R"("pair":[9,-6],"refused":"no-number","outcome":"merge-error"})"},
        {u"!!", u"Mary",
         R"({"boy":"!!","girl":"Mary","stripped":{"boy":"","girl":"Mary"},"outcome":"none"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Called without arguments, dump writes everything on one line with no blanks between
        // tokens and leaves the Chinese characters as UTF-8, which is the form the expected
        // strings use.
        EXPECT_EQ(ExplainJson(Explain(c.boy, c.girl, BuiltInPinYinTable())).dump(), c.json);
    }
}

// The two options may come in either order and lead to the same mode. After "--" nothing is read
// as an option, which is how a name such as -x can be given.
TEST(ExplainArgs, AskForTheExplanationInTextOrJson) {
    struct Case {
        std::vector<std::string_view> args;
        Mode mode;
    } cases[] = {
        {{"--explain", "TOM", "MARY"}, Mode::Explain},
        {{"--explain", "--json", "TOM", "MARY"}, Mode::ExplainJson},
        {{"--json", "--explain", "TOM", "MARY"}, Mode::ExplainJson},
        {{"--explain", "--", "-x", "MARY"}, Mode::Explain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        const auto parsed = ParseArgs(c.args);
        // ParseArgs returns a variant, and get_if yields null when it holds the other alternative.
        const auto* request = std::get_if<Request>(&parsed);
        EXPECT_NE(request, nullptr);
        // EXPECT_NE records a failure but lets the test go on, so this check keeps a null pointer
        // from being dereferenced and the remaining cases still run.
        if (request) {
            EXPECT_EQ(request->mode, c.mode);
        }
    }
}

// The messages are compared in full. The first case also fixes which complaint wins: it gives no
// names either, yet the clash with --jsonl is what gets reported.
TEST(ExplainArgs, RefuseWhatCannotBeExplained) {
    struct Case {
        std::vector<std::string_view> args;
        std::string message;
    } cases[] = {
        {{"--explain", "--jsonl"}, "--explain takes one pair, not --jsonl"},
        {{"--explain", "--explain", "A", "B"}, "--explain goes once"},
        {{"--explain", "A"}, "expected two names, BOY and GIRL (see --help)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto parsed = ParseArgs(c.args);
        // Null here means the arguments were accepted as a Request, which counts as a failure for
        // each of these cases.
        const auto* error = std::get_if<UsageError>(&parsed);
        EXPECT_NE(error, nullptr);
        if (error) {
            EXPECT_EQ(error->message, c.message);
        }
    }
}

TEST(ExplainArgs, HelpNamesTheOption) {
    // The newline at the end of the searched text makes sure that nothing follows GIRL on the
    // usage line.
    EXPECT_NE(HelpText().find("yuanfen-cli --explain [--json] [--] BOY GIRL\n"), std::string::npos);
    EXPECT_NE(HelpText().find("  --explain  show every step"), std::string::npos);
}

}  // namespace
}  // namespace yuanfen::cli
