#include "calc/command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/built_in_table.h"

namespace yuanfen {
namespace {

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

void PrintTo(const Pair& pair, std::ostream* os) {
    *os << Trace(pair.boy) << " / " << Trace(pair.girl);
}

class CalculatePair : public ::testing::TestWithParam<Pair> {};

TEST_P(CalculatePair, EndsInItsOutcome) {
    EXPECT_EQ(Calculate(GetParam().boy, GetParam().girl, BuiltIn()), GetParam().outcome);
}

TEST_P(CalculatePair, FoldsItsLetterString) {
    const auto letters = LetterString(GetParam().boy, GetParam().girl, BuiltIn());
    if (GetParam().letters.empty()) {
        EXPECT_TRUE(std::holds_alternative<Outcome>(letters));
    } else {
        EXPECT_EQ(letters, (std::variant<std::u16string, Outcome>(GetParam().letters)));
    }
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
    [](const auto& info) { return "pair" + std::to_string(info.index); });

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
                         [](const auto& info) { return "pair" + std::to_string(info.index); });

TEST(Calculate, NoLettersOrNoNumberIsTheMergeError) {
    // Everything dropped by GetPinYin: no letters to fold.
    EXPECT_EQ(Calculate(u"張", u"亍", BuiltIn()), Outcome(MergeError{}));
    EXPECT_EQ(LetterString(u"張", u"亍", BuiltIn()), (std::variant<std::u16string, Outcome>(u"")));
    // a?? folds to 0 and -1, which reads as no number.
    EXPECT_EQ(Calculate(u"啊?", u"?", BuiltIn()), Outcome(MergeError{}));
}

TEST(Calculate, LongestLetterStringsFoldAndLongerOnesAreRefused) {
    const std::u16string half(16383, u'A');
    EXPECT_TRUE(std::holds_alternative<Result>(Calculate(half, half, BuiltIn())));
    EXPECT_EQ(Calculate(half, half + u"A", BuiltIn()), Outcome(MergeError{}));
    // Screening itself has no length limit: blanks are stripped before the fold.
    EXPECT_EQ(Calculate(u"张" + std::u16string(70000, u' '), u"李四", BuiltIn()),
              Outcome(Result{69}));  // zhanglisi
    EXPECT_EQ(Calculate(std::u16string(70000, u'z'), u"A", BuiltIn()), Outcome(MergeError{}));
}

TEST(Calculate, ASecondCalculationInsideAYieldRunsToItsEndFirst) {
    std::vector<Outcome> finished;
    bool nested = false;
    const Yield yield = [&] {
        if (nested) return true;
        nested = true;
        finished.push_back(Calculate(u"Romeo", u"Juliet", BuiltIn(), [] { return true; }));
        return true;
    };
    finished.push_back(Calculate(u"张三", u"李四", BuiltIn(), yield));
    EXPECT_EQ(finished, (std::vector<Outcome>{Result{94}, Result{9}}));
}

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
        Calculate(c.boy, c.girl, BuiltIn(), [&] {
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
        const Outcome got =
            Calculate(u"张三", u"李四", BuiltIn(), [&] { return yields++ < c.goOnFor; });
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
}

TEST(Screen, TellsTheScriptOfAcceptedNames) {
    EXPECT_EQ(Screen(u"TOM", u"mary"), (std::variant<Script, Outcome>(Script::Latin)));
    EXPECT_EQ(Screen(u"张三", u"李四"), (std::variant<Script, Outcome>(Script::Chinese)));
    EXPECT_EQ(Screen(u"?", u"？"), (std::variant<Script, Outcome>(Script::Chinese)));
}

}  // namespace
}  // namespace yuanfen
