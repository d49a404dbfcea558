#include "calc/index.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/texts.h"

namespace yuanfen {
namespace {

const std::u16string_view kZeroOrLess = texts::kVerdictBands[5].verdict;
const std::u16string_view kBelow20 = texts::kVerdictBands[4].verdict;
const std::u16string_view kBelow40 = texts::kVerdictBands[3].verdict;
const std::u16string_view kBelow60 = texts::kVerdictBands[2].verdict;
const std::u16string_view kBelow80 = texts::kVerdictBands[1].verdict;
const std::u16string_view kTop = texts::kVerdictBands[0].verdict;

TEST(Verdict, PicksTheBandOfTheIndex) {
    EXPECT_EQ(kBelow20, u"有点距离, 没关系, 加油哈. 还可以努力追求.");
    EXPECT_EQ(kTop, u"令人羡慕的缘分. 可要好好珍惜啊.");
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
        const auto got = ComputeIndex(c.letters, [&] { ++yields; });
        ASSERT_TRUE(got.has_value()) << std::string(c.letters.begin(), c.letters.end());
        EXPECT_EQ(got->index, c.index) << std::string(c.letters.begin(), c.letters.end());
        EXPECT_EQ(got->verdict, Verdict(c.index));
        EXPECT_EQ(yields, c.yields) << std::string(c.letters.begin(), c.letters.end());
    }
}

TEST(ComputeIndex, HasNoIndexWhereTheFoldGivesNoNumber) {
    EXPECT_EQ(ComputeIndex(u"", {}), std::nullopt);
    EXPECT_EQ(ComputeIndex(u"a??", {}), std::nullopt);  // second digit -1: "0-1"
    EXPECT_EQ(ComputeIndex(u"A?", {}), std::nullopt);
}

TEST(ComputeIndex, FoldsUpTo32766LettersAndNoMore) {
    const auto at = [](std::size_t n) { return ComputeIndex(std::u16string(n, u'A'), {}); };
    EXPECT_TRUE(at(32765).has_value());
    EXPECT_TRUE(at(32766).has_value());
    EXPECT_EQ(at(32767), std::nullopt);
    EXPECT_EQ(at(32768), std::nullopt);
    EXPECT_EQ(at(40000), std::nullopt);
}

TEST(ComputeIndex, YieldsBeforeEveryPassAndEveryPair) {
    // 32766 letters: the count of passes and pairs follows from the length alone.
    int expected = 0;
    for (int upper = 32765; upper > 1; upper /= 2) {
        if (upper % 2 == 0) ++upper;
        expected += 1 + (upper + 1) / 2;
    }
    int yields = 0;
    ASSERT_TRUE(ComputeIndex(std::u16string(32766, u'Q'), [&] { ++yields; }).has_value());
    EXPECT_EQ(yields, expected);
}

}  // namespace
}  // namespace yuanfen
