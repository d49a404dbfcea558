#include "calc/index.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/box.h"

namespace yuanfen {
namespace {

constexpr std::u16string_view kZeroOrLess = u"这个... 我看有点悬. 不过没关系, 我只是按公式算.";
constexpr std::u16string_view kBelow20 = u"有点距离, 没关系, 加油哈. 还可以努力追求.";
constexpr std::u16string_view kBelow40 = u"虽然不算很高, 但要记住: 世上无难事.";
constexpr std::u16string_view kBelow60 = u"不多说了, 好好把握.";
constexpr std::u16string_view kBelow80 = u"不错的缘分. 应该是可以轰轰烈烈爱一场的一对.";
constexpr std::u16string_view kTop = u"令人羡慕的缘分. 可要好好珍惜啊.";

TEST(Verdict, PicksTheBandOfTheIndex) {
    struct Case {
        std::int16_t index;
        std::u16string_view verdict;
    } cases[] = {
        {-99, kZeroOrLess}, {0, kZeroOrLess}, {1, kBelow20},  {19, kBelow20},
        {20, kBelow40},     {39, kBelow40},   {40, kBelow60}, {59, kBelow60},
        {60, kBelow80},     {79, kBelow80},   {80, kTop},     {99, kTop},
    };
    for (const auto& c : cases) EXPECT_EQ(Verdict(c.index), c.verdict) << c.index;
}

TEST(ComputeIndex, FoldsLetterStringsToTheirIndex) {
    struct Case {
        std::u16string letters;
        std::int16_t index;
        int yields;  // passes plus pairs
    } cases[] = {
        {u"AB", 12, 0},
        {u"ZZ", 66, 0},
        {u"JT", 0, 0},
        {u"a", 10, 0},
        {u"ABC", 33, 3},
        {u"ABCD", 37, 3},
        {u"ABCDE", 5, 7},
        {u"TOMMARY", 14, 8},
        {u"zhangsanlisi", 9, 14},
        {u"ROMEOJULIET", 94, 14},
        {u"JOHNMARY", 77, 8},
        {u"liangshanbozhuyingtai", 11, 26},
        {u"??a", -21, 3},
        {u"?A", -11, 0},
    };
    for (const auto& c : cases) {
        int yields = 0;
        const auto got = ComputeIndex(c.letters, [&] {
            ++yields;
            return true;
        });
        EXPECT_EQ(got, Outcome(Result{c.index})) << std::string(c.letters.begin(), c.letters.end());
        EXPECT_EQ(yields, c.yields) << std::string(c.letters.begin(), c.letters.end());
    }
}

TEST(ComputeIndex, HasNoIndexWhereTheFoldGivesNoNumber) {
    EXPECT_EQ(ComputeIndex(u"", {}), Outcome(MergeError{}));
    EXPECT_EQ(ComputeIndex(u"a??", {}), Outcome(MergeError{}));  // second digit -1: "0-1"
    EXPECT_EQ(ComputeIndex(u"A?", {}), Outcome(MergeError{}));
}

TEST(ComputeIndex, FoldsUpTo32766LettersAndNoMore) {
    const auto at = [](std::size_t n) { return ComputeIndex(std::u16string(n, u'A'), {}); };
    EXPECT_TRUE(std::holds_alternative<Result>(at(32765)));
    EXPECT_TRUE(std::holds_alternative<Result>(at(32766)));
    EXPECT_EQ(at(32767), Outcome(MergeError{}));
    EXPECT_EQ(at(32768), Outcome(MergeError{}));
    EXPECT_EQ(at(40000), Outcome(MergeError{}));
}

TEST(ComputeIndex, YieldsBeforeEveryPassAndEveryPair) {
    // 32766 letters: the count of passes and pairs follows from the length alone.
    int expected = 0;
    for (int upper = 32765; upper > 1; upper /= 2) {
        if (upper % 2 == 0) ++upper;
        expected += 1 + (upper + 1) / 2;
    }
    int yields = 0;
    const Outcome got = ComputeIndex(std::u16string(32766, u'Q'), [&] {
        ++yields;
        return true;
    });
    ASSERT_TRUE(std::holds_alternative<Result>(got));
    EXPECT_EQ(yields, expected);
}

}  // namespace
}  // namespace yuanfen
