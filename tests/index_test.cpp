#include "calc/index.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace yuanfen {
namespace {

std::string Trace(std::u16string_view s) { return std::string(s.begin(), s.end()); }

Yield Counter(int& yields) {
    return [&yields] {
        ++yields;
        return true;
    };
}

TEST(CharValue, IsTheUppercasedCodeMinus64) {
    struct Case {
        char16_t letter;
        std::int16_t value;
    } cases[] = {
        {u'A', 1},       {u'a', 1}, {u'Z', 26},   {u'z', 26}, {u'M', 13},
        {u'?', -1},      {u'@', 0}, {u'\t', -55}, {u'€', 64}, {u'é', -1},  // É has no code: "?"
        {u'啊', -20383},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.letter));
        EXPECT_EQ(CharValue(c.letter), c.value);
    }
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
        {u"?E", -15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Trace(c.letters));
        int yields = 0;
        EXPECT_EQ(ComputeIndex(c.letters, Counter(yields)), Outcome(Result{c.index}));
        EXPECT_EQ(yields, c.yields);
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
    // 32766 letters: 14 passes; the upper bounds before them, padded to odd,
    // are 32765, 16383, 8191, ... 3, so 16383 + 8192 + ... + 2 pairs.
    int yields = 0;
    const Outcome got = ComputeIndex(std::u16string(32766, u'Q'), Counter(yields));
    EXPECT_TRUE(std::holds_alternative<Result>(got));
    EXPECT_EQ(yields,
              14 + 16383 + 8192 + 4096 + 2048 + 1024 + 512 + 256 + 128 + 64 + 32 + 16 + 8 + 4 + 2);
}

TEST(ComputeIndex, EndsWithNothingWhenTheYieldSaysStop) {
    struct Case {
        int goOnFor;  // yields answered with true before the first false
        int yields;
    } cases[] = {{0, 1}, {1, 2}, {3, 4}, {5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goOnFor);
        int yields = 0;
        const Outcome got = ComputeIndex(u"zhangsanlisi", [&] { return yields++ < c.goOnFor; });
        EXPECT_EQ(got, Outcome(Nothing{}));
        EXPECT_EQ(yields, c.yields);
    }
}

TEST(ComputeIndex, TurnsAThrowingYieldIntoTheMergeError) {
    struct Case {
        int throwAt;  // the yield that throws, counted from 1
        int yields;
    } cases[] = {{1, 1}, {2, 2}, {8, 8}, {14, 14}};  // 1 and 8 come before a pass
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throwAt);
        int yields = 0;
        const Outcome got = ComputeIndex(u"zhangsanlisi", [&]() -> bool {
            if (++yields == c.throwAt) throw std::runtime_error("closed");
            return true;
        });
        EXPECT_EQ(got, Outcome(MergeError{}));
        EXPECT_EQ(yields, c.yields);
    }
}

TEST(FoldIndex, ShowsItsObserverEveryPassAndTheFinalPair) {
    using Seen = std::vector<std::pair<FoldStage, std::vector<std::int16_t>>>;
    struct Case {
        std::u16string letters;
        Seen seen;
    } cases[] = {
        {u"zhangsanlisi",
         {{FoldStage::Pass, {4, 5, 6, 5, 1, 8}},
          {FoldStage::Pass, {9, 1, 9}},
          {FoldStage::Pass, {0, 9}},
          {FoldStage::Pair, {0, 9}}}},
        {u"A", {{FoldStage::Pair, {1, 0}}}},
        {u"JT", {{FoldStage::Pair, {10, 20}}}},
        {u"ABCDE",
         {{FoldStage::Pass, {3, 7, 5}}, {FoldStage::Pass, {0, 5}}, {FoldStage::Pair, {0, 5}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Trace(c.letters));
        Seen seen;
        ComputeIndex(c.letters, {}, [&](FoldStage stage, std::span<const std::int16_t> digits) {
            seen.emplace_back(stage, std::vector<std::int16_t>(digits.begin(), digits.end()));
        });
        EXPECT_EQ(seen, c.seen);
    }
}

}  // namespace
}  // namespace yuanfen
