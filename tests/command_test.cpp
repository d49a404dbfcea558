/*
 * Checks Calculate, which turns two names into a Result, a MergeError or Nothing, by the outcome
 * it returns, the letters it folds and the steps it shows an observer. Rows of Pair run through
 * both CalculatePair tests, with LetterLog collecting the letters; rows of Steps are compared with
 * what StepLog writes down, in the order the callbacks come. The single tests take length limits,
 * the yield callback and pinyin tables that know few syllables or none. The path they pin down is
 * screening, script, letters, digits, passes and a final pair read as one number.
 */
#include "calc/command.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "calc/pinyin.h"

namespace yuanfen {
namespace {

// ASCII stays readable and any other code unit is shown as its decimal value: 张三 becomes
// <24352><19977>. The expected screened lines further down are written in this form.
std::string Trace(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) {
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
    }
    return out;
}

struct Pair {
    std::u16string boy;
    std::u16string girl;
    Outcome outcome;
    std::u16string letters;  // for outcomes that reach the fold
};

// The letter string a calculation folds, as its observer sees it; empty when
// screening refused the names.
struct LetterLog : Observer {
    void ScriptRead(Script) override { folds = true; }
    void Letter(char16_t letter) override { letters.push_back(letter); }
    bool folds = false;
    std::u16string letters;
};

std::u16string LettersOf(std::u16string_view boy, std::u16string_view girl) {
    LetterLog log;
    Calculate(boy, girl, BuiltInPinYinTable(), {}, log);
    return log.folds ? log.letters : u"";
}

// A pair by its names, letters and digits kept, any other unit as its hex code.
std::string PairName(const ::testing::TestParamInfo<Pair>& info) {
    // GoogleTest wants names of ASCII letters, digits and underscores, different for each row of a
    // suite. 张 becomes U5F20; four hex digits cover a char16_t, so U, digits and the closing NUL
    // take 6 of the 8 bytes.
    std::string name;
    const auto add = [&name](std::u16string_view text) {
        for (const char16_t c : text) {
            if (c < 0x80 && std::isalnum(static_cast<unsigned char>(c))) {
                name.push_back(static_cast<char>(c));
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "U%04X", static_cast<unsigned>(c));
                name += hex;
            }
        }
    };
    add(info.param.boy);
    name += "_";
    add(info.param.girl);
    return name;
}

void PrintTo(const Pair& pair, std::ostream* os) {
    *os << Trace(pair.boy) << " / " << Trace(pair.girl);
}

// Both tests below run on each row of the Results and the Screening tables, so a new row needs an
// outcome and its letters, the latter empty when screening refuses the names.
class CalculatePair : public ::testing::TestWithParam<Pair> {};

TEST_P(CalculatePair, EndsInItsOutcome) {
    EXPECT_EQ(Calculate(GetParam().boy, GetParam().girl, BuiltInPinYinTable()), GetParam().outcome);
}

TEST_P(CalculatePair, FoldsItsLetterString) {
    EXPECT_EQ(LettersOf(GetParam().boy, GetParam().girl), GetParam().letters);
}

INSTANTIATE_TEST_SUITE_P(
    Results, CalculatePair,
    ::testing::Values(Pair{u"张三", u"李四", Result{9}, u"zhangsanlisi"},
                      Pair{u"TOM", u"MARY", Result{14}, u"TOMMARY"},
                      Pair{u"tom", u"mary", Result{14}, u"TOMMARY"},
                      Pair{u"A", u"B", Result{12}, u"AB"}, Pair{u"Z", u"Z", Result{66}, u"ZZ"},
                      Pair{u"Romeo", u"Juliet", Result{94}, u"ROMEOJULIET"},
                      Pair{u"John", u"Mary", Result{77}, u"JOHNMARY"},
                      Pair{u"梁山伯", u"祝英台", Result{11}, u"liangshanbozhuyingtai"},
                      Pair{u"张 三", u"李四", Result{9}, u"zhangsanlisi"},
                      Pair{u"张三3", u"李四", Result{9}, u"zhangsanlisi"},
                      Pair{u"《张三》", u"李四！", Result{9}, u"zhangsanlisi"},
                      // One letter: padded with 0.
                      Pair{u"啊", u"亍", Result{10}, u"a"},
                      // "?" passes screening and the fold; "？" is dropped by GetPinYin.
                      Pair{u"张?三", u"李四", Result{53}, u"zhang?sanlisi"},
                      Pair{u"张？三", u"李四", Result{9}, u"zhangsanlisi"},
                      // A full-width letter is no Latin letter.
                      Pair{u"张三\uFF21", u"李四", Result{9}, u"zhangsanlisi"},
                      // é uppercases to É, which has no code: "?".
                      Pair{u"张é", u"李四", Result{68}, u"zhang?lisi"},
                      Pair{u"??", u"啊", Result{-21}, u"??a"}, Pair{u"J", u"T", Result{0}, u"JT"},
                      Pair{u"ABC", u"DE", Result{5}, u"ABCDE"},
                      Pair{u"abc", u"d", Result{37}, u"ABCD"}),
    PairName);

// Blanks, digits and marks such as ! are stripped first, and a name left empty ends in Nothing
// before the scripts are compared. A Latin name must have been letters only from the start, so
// John Smith is a merge error, while 张 三 in the table above passes.
INSTANTIATE_TEST_SUITE_P(Screening, CalculatePair,
                         ::testing::Values(Pair{u"", u"李四", Nothing{}, u""},
                                           Pair{u"张三", u"", Nothing{}, u""},
                                           Pair{u"!!", u"Mary", Nothing{}, u""},
                                           Pair{u"  ", u"  ", Nothing{}, u""},
                                           Pair{u"１２３", u"李四", Nothing{}, u""},
                                           Pair{u"John Smith", u"Mary", MergeError{}, u""},
                                           Pair{u"Tom3", u"Mary", MergeError{}, u""},
                                           Pair{u"Tom", u"Mary-Ann", MergeError{}, u""},
                                           Pair{u"张三", u"Mary", MergeError{}, u""},
                                           Pair{u"Tom", u"李四", MergeError{}, u""},
                                           Pair{u"张t", u"李四", MergeError{}, u""}),
                         PairName);

TEST(Calculate, NoLettersOrNoNumberIsTheMergeError) {
    // Everything dropped by GetPinYin: no letters to fold.
    EXPECT_EQ(Calculate(u"張", u"亍", BuiltInPinYinTable()), Outcome(MergeError{}));
    // a?? folds to 0 and -1, which reads as no number.
    EXPECT_EQ(Calculate(u"啊?", u"?", BuiltInPinYinTable()), Outcome(MergeError{}));
}

TEST(Calculate, LongestLetterStringsFoldAndLongerOnesAreRefused) {
    const std::u16string half(16383, u'A');
    EXPECT_TRUE(std::holds_alternative<Result>(Calculate(half, half, BuiltInPinYinTable())));
    EXPECT_EQ(Calculate(half, half + u"A", BuiltInPinYinTable()), Outcome(MergeError{}));
    // Screening itself has no length limit: blanks are stripped before the fold.
    EXPECT_EQ(Calculate(u"张" + std::u16string(70000, u' '), u"李四", BuiltInPinYinTable()),
              Outcome(Result{69}));  // zhanglisi
    EXPECT_EQ(Calculate(std::u16string(70000, u'z'), u"A", BuiltInPinYinTable()),
              Outcome(MergeError{}));
}

TEST(Calculate, ASecondCalculationInsideAYieldRunsToItsEndFirst) {
    std::vector<Outcome> finished;
    bool nested = false;
    const Yield yield = [&] {
        // The outer fold yields many times; the flag lets only its first yield start the second
        // calculation.
        if (nested) return true;
        nested = true;
        finished.push_back(
            Calculate(u"Romeo", u"Juliet", BuiltInPinYinTable(), [] { return true; }));
        return true;
    };
    // The outer result is pushed only when its Calculate returns, after the push inside the yield,
    // so 94 comes first. The 9 shows that the inner fold left the outer one's numbers alone.
    finished.push_back(Calculate(u"张三", u"李四", BuiltInPinYinTable(), yield));
    EXPECT_EQ(finished, (std::vector<Outcome>{Result{94}, Result{9}}));
}

// The counts agree with one yield for each number a pass leaves and one more for each pass:
// TOMMARY goes from 7 numbers to 4 to 2, so 4 + 2 + 2 = 8, and zhangsanlisi from 12 to 6, 3 and 2,
// so 11 + 3 = 14. AB needs no pass, so none.
TEST(Calculate, YieldsOnlyWhenItFolds) {
    struct Case {
        std::u16string boy;
        std::u16string girl;
        int yields;
    } cases[] = {
        {u"张三", u"Mary", 0},  {u"!!", u"Mary", 0},  {u"A", u"B", 0},
        {u"张三", u"李四", 14}, {u"TOM", u"MARY", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Trace(c.boy) + " / " + Trace(c.girl));
        int yields = 0;
        Calculate(c.boy, c.girl, BuiltInPinYinTable(), [&] {
            ++yields;
            return true;
        });
        EXPECT_EQ(yields, c.yields);
    }
}

TEST(Calculate, ShowsNothingOnceTheYieldSaysStop) {
    struct Case {
        int goOnFor;
        int yields;
    } cases[] = {{0, 1}, {1, 2}, {7, 8}, {13, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goOnFor);
        int yields = 0;
        // The yield answers true goOnFor times and then false. With 7, the calls see 0 to 6 and go
        // on, the eighth sees 7 and stops, which leaves yields at 8; a further call would raise
        // it.
        const Outcome got =
            Calculate(u"张三", u"李四", BuiltInPinYinTable(), [&] { return yields++ < c.goOnFor; });
        // Answering false only at the fourteenth and last yield still stops it.
        EXPECT_EQ(got, Outcome(Nothing{}));
        EXPECT_EQ(yields, c.yields);
    }
}

TEST(Calculate, LatinNamesNeverTouchTheTable) {
    const PinYinTable absent;
    EXPECT_EQ(Calculate(u"TOM", u"MARY", absent), Outcome(Result{14}));
    // Chinese names against an absent table lose their characters.
    EXPECT_EQ(Calculate(u"张三", u"李四", absent), Outcome(MergeError{}));
    EXPECT_EQ(Calculate(u"张三?", u"李四", absent), Outcome(Result{-10}));  // "?" alone: -1 0

    // Syllables longer than any real one still fold, each letter counted.
    const std::vector<Syllable> entries = {{"abcdefghijklmnopq", -20319}, {"b", -20318}};
    PinYinTable longer;
    ASSERT_TRUE(InitPinYinTable(longer, entries));
    // 啊 takes the first entry and 阿 the second: 1 to 17 and then 2, 18 numbers in all. The passes
    // leave 9, 5, 3 and 2 numbers, the last two being 6 and 9.
    EXPECT_EQ(Calculate(u"啊", u"阿", longer), Outcome(Result{69}));

    // A table over syllables whose build never started knows none of them either.
    const std::vector<Syllable> source = {
        {"a", -20319}, {"ai", -20317}, {"zhang", -10815}, {"zuo", -10254}};
    const PinYinTable unbuilt(source);
    EXPECT_EQ(Calculate(u"张三", u"李四", unbuilt), Outcome(MergeError{}));
    EXPECT_EQ(Calculate(u"张三?", u"李四座", unbuilt), Outcome(Result{-10}));
    EXPECT_EQ(Calculate(u"TOM", u"MARY", unbuilt), Outcome(Result{14}));
}

// Every step a calculation shows its observer, one line a step.
struct StepLog : Observer {
    void Screened(std::u16string_view boy, std::u16string_view girl) override {
        Add("screened " + Trace(boy) + " / " + Trace(girl));
    }
    void ScriptRead(Script script) override {
        Add(script == Script::Latin ? "script latin" : "script chinese");
    }
    void Letter(char16_t letter) override {
        // Letters arrive one at a time and are gathered in one line as long as the latest step is
        // a letters line; the first one opens it. With no letters at all there is no such line, as
        // in NoLetters.
        if (steps.empty() || steps.back().rfind("letters ", 0) != 0) steps.push_back("letters ");
        steps.back() += Trace(std::u16string(1, letter));
    }
    void Digits(std::span<const std::int16_t> digits) override { Add("digits" + Numbers(digits)); }
    void Pass(std::span<const std::int16_t> digits) override { Add("pass" + Numbers(digits)); }
    void Pair(std::int16_t first, std::int16_t second) override {
        Add("pair " + std::to_string(first) + " " + std::to_string(second));
    }
    void Refused(Refusal reason) override {
        // Indexed by the value of the Refusal, so the texts must stand in the order of its
        // enumerators, and a new enumerator needs its text here, or the lookup goes wrong or past
        // the end.
        constexpr const char* kNames[] = {
            "only boy latin", "only girl latin", "boy not letters only", "girl not letters only",
            "no letters",     "too long",        "pass failed",          "no number"};
        Add(std::string("refused ") + kNames[static_cast<int>(reason)]);
    }
    void Ended(const Outcome& outcome) override {
        if (const auto* result = std::get_if<Result>(&outcome)) {
            Add("ended result " + std::to_string(result->index));
        } else {
            Add(std::holds_alternative<MergeError>(outcome) ? "ended merge error"
                                                            : "ended nothing");
        }
    }

    // Puts a blank before each number, so that an empty span leaves the bare word: NoLetters
    // expects digits with nothing after it.
    static std::string Numbers(std::span<const std::int16_t> numbers) {
        std::string text;
        for (const std::int16_t n : numbers) text += " " + std::to_string(n);
        return text;
    }
    void Add(std::string step) { steps.push_back(std::move(step)); }
    std::vector<std::string> steps;
};

struct Steps {
    const char* name;
    std::u16string boy;
    std::u16string girl;
    std::vector<std::string> steps;
};

void PrintTo(const Steps& steps, std::ostream* os) { *os << steps.name; }

class CalculateSteps : public ::testing::TestWithParam<Steps> {};

TEST_P(CalculateSteps, ShowItsObserverEveryStepInOrder) {
    StepLog log;
    const Outcome outcome =
        Calculate(GetParam().boy, GetParam().girl, BuiltInPinYinTable(), {}, log);
    EXPECT_EQ(log.steps, GetParam().steps);
    // Watching changes nothing.
    EXPECT_EQ(outcome, Calculate(GetParam().boy, GetParam().girl, BuiltInPinYinTable()));
}

// In ZhangsanLisi 26 + 8 = 34 keeps 4 and 1 + 14 = 15 keeps 5; two passes later the odd 9 is
// carried over beside 0, and 0 9 reads 9. A single letter gets 0 as its partner. An emptied name
// shows no refusal, only the ending, and the boy's name is judged before the girl's.
INSTANTIATE_TEST_SUITE_P(
    Observed, CalculateSteps,
    ::testing::Values(
        Steps{
            "TomMary",
            u"Tom",
            u"MARY",
            {"screened Tom / MARY", "script latin", "letters TOMMARY", "digits 20 15 13 13 1 18 25",
             "pass 5 6 9 5", "pass 1 4", "pair 1 4", "ended result 14"}},
        Steps{"ZhangsanLisi",
              u"张 三",
              u"李四",
              {"screened <24352><19977> / <26446><22235>", "script chinese", "letters zhangsanlisi",
               "digits 26 8 1 14 7 19 1 14 12 9 19 9", "pass 4 5 6 5 1 8", "pass 9 1 9", "pass 0 9",
               "pair 0 9", "ended result 9"}},
        Steps{"OneLetter",
              u"啊",
              u"亍",
              {"screened <21834> / <20109>", "script chinese", "letters a", "digits 1", "pair 1 0",
               "ended result 10"}},
        Steps{"NoNumber",
              u"啊?",
              u"?",
              {"screened <21834>? / ?", "script chinese", "letters a??", "digits 1 -1 -1",
               "pass 0 -1", "pair 0 -1", "refused no number", "ended merge error"}},
        Steps{"NoLetters",
              u"張",
              u"亍亍",
              {"screened <24373> / <20109><20109>", "script chinese", "digits",
               "refused no letters", "ended merge error"}},
        Steps{"Empty", u"!!", u"Mary", {"screened  / Mary", "ended nothing"}},
        Steps{"OnlyBoyLatin",
              u"Tom",
              u"李四",
              {"screened Tom / <26446><22235>", "refused only boy latin", "ended merge error"}},
        Steps{"OnlyGirlLatin",
              u"张三",
              u"Mary",
              {"screened <24352><19977> / Mary", "refused only girl latin", "ended merge error"}},
        Steps{"BoyNotLettersOnly",
              u"John Smith",
              u"Mary",
              {"screened JohnSmith / Mary", "refused boy not letters only", "ended merge error"}},
        Steps{"GirlNotLettersOnly",
              u"Tom",
              u"Mary-Ann",
              {"screened Tom / MaryAnn", "refused girl not letters only", "ended merge error"}},
        Steps{"BothNotLettersOnlyBoyFirst",
              u"Tom3",
              u"Mary-Ann",
              {"screened Tom / MaryAnn", "refused boy not letters only", "ended merge error"}}),
    [](const auto& info) { return std::string(info.param.name); });

std::u16string Times(std::u16string_view text, int n) {
    std::u16string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// Long Chinese names with a "?" early, whose value is negative, and without:
// the same index the command line's way (no observer, no yield), observed and
// yielding. The indexes were worked out apart, by a fold written in Python.
TEST(Calculate, FoldsLongNamesWithAQuestionMarkEarlyTheSameEveryWay) {
    // Negative remainders apart, the final pair holds the last digits of two sums: over as many
    // numbers as the largest power of two below the length, and over the rest. 4097 times a gives
    // 4096 and 1, so 61. In the third case one of the first 4096 is a ? worth -1, so 4094 and 1
    // give 41.
    struct Case {
        std::u16string boy;
        std::u16string girl;
        std::int16_t index;
    } cases[] = {
        {u"?" + Times(u"张", 1000), Times(u"李", 999) + u"?", 34},
        {Times(u"张?三", 500), Times(u"李四", 700), 19},
        {u"啊啊?" + Times(u"啊", 2000), Times(u"啊", 2094), 41},
        {Times(u"啊", 2000), Times(u"啊", 2097), 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boy.size() + c.girl.size());
        const PinYinTable& table = BuiltInPinYinTable();
        EXPECT_EQ(Calculate(c.boy, c.girl, table), Outcome(Result{c.index}));
        StepLog log;
        EXPECT_EQ(Calculate(c.boy, c.girl, table, {}, log), Outcome(Result{c.index}));
        EXPECT_EQ(Calculate(c.boy, c.girl, table, [] { return true; }), Outcome(Result{c.index}));
    }
}

// 32766 letters fold; every longer letter string has the one reason, Latin
// or Chinese, and however far past the limit it goes.
TEST(Calculate, RefusesEveryLetterStringTooLongToFoldAsTooLong) {
    // The limit counts letters, not characters: 6554 times zhang and an a are 32771 letters from
    // 6555 characters. The ? counts as one, so 32765 times a still folds with it: 16384 ones end
    // in 4, the remaining 16381 less 1 make 16380 and end in 0, hence pair 4 0.
    struct Case {
        std::u16string boy;
        std::u16string girl;
        const char* last;  // the step before the ending
    } cases[] = {
        {std::u16string(16383, u'A'), std::u16string(16383, u'B'), "pair 5 4"},
        {std::u16string(16383, u'A'), std::u16string(16384, u'B'), "refused too long"},
        {std::u16string(16384, u'A'), std::u16string(16384, u'B'), "refused too long"},
        {std::u16string(16384, u'A'), std::u16string(16385, u'B'), "refused too long"},
        {std::u16string(20000, u'A'), std::u16string(20000, u'B'), "refused too long"},
        {std::u16string(32766, u'\u554A'), u"?", "refused too long"},  // 啊 is "a"
        {std::u16string(32765, u'\u554A'), u"?", "pair 4 0"},
        {std::u16string(6554, u'\u5F20'), u"\u554A", "refused too long"},  // 张 is "zhang"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boy.size() + c.girl.size());
        StepLog log;
        const Outcome outcome = Calculate(c.boy, c.girl, BuiltInPinYinTable(), {}, log);
        ASSERT_GE(log.steps.size(), 2u);
        // The ending is the last step, so the one before it holds the pair or the reason. The
        // ASSERT keeps the index from wrapping round when fewer steps were shown.
        EXPECT_EQ(log.steps[log.steps.size() - 2], c.last);
        EXPECT_EQ(outcome, Calculate(c.boy, c.girl, BuiltInPinYinTable()));
    }
}

}  // namespace
}  // namespace yuanfen
