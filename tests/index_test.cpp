#include "calc/index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "calc/value.h"

namespace yuanfen {
namespace {

// Narrows each code unit to a char, which keeps the text readable only for ASCII letters; it
// serves failure messages alone.
std::string Trace(std::u16string_view s) { return std::string(s.begin(), s.end()); }

// The values of a letter string of ASCII letters and "?", worked out here
// from the alphabet rather than by the code under test.
std::vector<std::int16_t> ValuesOf(std::u16string_view letters) {
    std::vector<std::int16_t> values;
    for (const char16_t c : letters) {
        if (c == u'?') {
            values.push_back(-1);
        } else {
            const char16_t upper = c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c;
            values.push_back(static_cast<std::int16_t>(upper - u'A' + 1));
        }
    }
    return values;
}

// Folds values in a list with room for them and the pad.
Outcome Fold(std::vector<std::int16_t> values, const Yield& yield = {},
             Observer* observer = nullptr) {
    const std::size_t n = values.size();
    values.resize(std::max<std::size_t>(n + 1, 2));
    DigitList list(values, n);
    return observer ? FoldIndex(list, yield, *observer) : FoldIndex(list, yield);
}

// A yield that never stops the fold. It holds a reference to the counter, so the counter must
// outlive it.
Yield Counter(int& yields) {
    return [&yields] {
        ++yields;
        return true;
    };
}

// A code below 64 gives a negative value, as the tab does: 9 - 64 is -55. A two-byte code is read
// as a signed 16-bit number: 啊 is B0 A1, or -20319, and less 64 that is -20383. Even the lowest
// code stays inside the 16-bit range after the subtraction.
TEST(CharValue, IsTheUppercasedCodeMinus64) {
    struct Case {
        char16_t letter;
        std::int16_t value;
    } cases[] = {
        {u'A', 1},       {u'a', 1},       {u'Z', 26}, {u'z', 26}, {u'M', 13}, {u'?', -1},
        {u'@', 0},       {u'\t', -55},    {u'€', 64}, {u'é', -1},  // É has no code: "?"
        {u'啊', -20383}, {u'丂', -32512},                          // the lowest code, 81 40
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.letter));
        EXPECT_EQ(CharValue(c.letter), c.value);
    }
}

TEST(FoldIndex, FoldsLetterStringsToTheirIndex) {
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
        // Lengths at and just past a power of two, where the first entry's
        // share of the list changes.
        {u"ABCDEFGHI", 69, 13},
        {u"ABCDEFGHIJKLMNOP", 60, 17},
        {u"ABCDEFGHIJKLMNOPQ", 67, 23},
        {u"ZZZZZZZZZZZZZZZZZ", 66, 23},
        {u"QWERTYUIOPASDFGHJKLZXCVBNMQWERTYU", 91, 41},
        {u"QWERTYUIOPASDFGHJKLZXCVBNMQWERTYUI", 90, 41},
        {u"??a", -21, 3},
        {u"?A", -11, 0},
        {u"?E", -15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Trace(c.letters));
        // With nothing to yield to, the fold may take a shorter way; it must
        // land on the same index.
        EXPECT_EQ(Fold(ValuesOf(c.letters)), Outcome(Result{c.index}));
        int yields = 0;
        // A yield has to be asked at every step, so this run checks the stepwise fold against the
        // result found without one.
        EXPECT_EQ(Fold(ValuesOf(c.letters), Counter(yields)), Outcome(Result{c.index}));
        EXPECT_EQ(yields, c.yields);
    }
}

// The first digit of the final pair gathers the largest power of two below the length, the second
// gathers the rest. With 4097 ones that is 4096 and 1, giving 6 and 1, so 61; with 4096 ones it is
// 2048 and 2048, giving 88.
TEST(FoldIndex, FoldsLongListsTheSameWithAndWithoutAYield) {
    struct Case {
        std::size_t length;
        std::int16_t value;
        std::int16_t index;
    } cases[] = {
        {4096, 1, 88},
        {4097, 1, 61},
        {4097, 26, 66},
        {5000, 3, 82},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::vector<std::int16_t> values(c.length, c.value);
        EXPECT_EQ(Fold(values), Outcome(Result{c.index}));
        int yields = 0;
        EXPECT_EQ(Fold(values, Counter(yields)), Outcome(Result{c.index}));
    }
}

TEST(FoldIndex, HasNoIndexWhereTheFoldGivesNoNumber) {
    EXPECT_EQ(Fold({}), Outcome(MergeError{}));
    EXPECT_EQ(Fold(ValuesOf(u"a??")), Outcome(MergeError{}));  // second digit -1: "0-1"
    EXPECT_EQ(Fold(ValuesOf(u"A?")), Outcome(MergeError{}));
}

// One letter more than 32766 would need a pad, and the pair index would pass the 16-bit limit. The
// accepted lengths are checked only for having an index, not for its value.
TEST(FoldIndex, FoldsUpTo32766LettersAndNoMore) {
    const auto at = [](std::size_t n) { return Fold(std::vector<std::int16_t>(n, 1)); };
    EXPECT_TRUE(std::holds_alternative<Result>(at(32765)));
    EXPECT_TRUE(std::holds_alternative<Result>(at(32766)));
    EXPECT_EQ(at(32767), Outcome(MergeError{}));
    EXPECT_EQ(at(32768), Outcome(MergeError{}));
    EXPECT_EQ(at(40000), Outcome(MergeError{}));
}

TEST(FoldIndex, YieldsBeforeEveryPassAndEveryPair) {
    // 32766 letters: 14 passes; the upper bounds before them, padded to odd,
    // are 32765, 16383, 8191, ... 3, so 16383 + 8192 + ... + 2 pairs.
    int yields = 0;
    const Outcome got = Fold(std::vector<std::int16_t>(32766, 17), Counter(yields));
    EXPECT_TRUE(std::holds_alternative<Result>(got));
    // One yield for each of the 14 passes, then the pairs of each pass, 32779 in all.
    EXPECT_EQ(yields,
              14 + 16383 + 8192 + 4096 + 2048 + 1024 + 512 + 256 + 128 + 64 + 32 + 16 + 8 + 4 + 2);
}

// Stopping is not an error, so the outcome is Nothing and not MergeError. The rows stop before the
// first pass, at its first pair and further into its pairs.
TEST(FoldIndex, EndsWithNothingWhenTheYieldSaysStop) {
    struct Case {
        int goOnFor;  // yields answered with true before the first false
        int yields;
    } cases[] = {{0, 1}, {1, 2}, {3, 4}, {5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goOnFor);
        int yields = 0;
        // The increment comes after the comparison, so the yield that answers false is counted
        // too: goOnFor 3 gives 4 yields.
        const Outcome got = Fold(ValuesOf(u"zhangsanlisi"), [&] { return yields++ < c.goOnFor; });
        EXPECT_EQ(got, Outcome(Nothing{}));
        EXPECT_EQ(yields, c.yields);
    }
}

// The twelve letters take 14 yields: 1 + 6, 1 + 3 and 1 + 2 for the three passes. The rows throw
// before a pass, between pairs and at the very last pair.
TEST(FoldIndex, TurnsAThrowingYieldIntoTheMergeError) {
    struct Case {
        int throwAt;  // the yield that throws, counted from 1
        int yields;
    } cases[] = {{1, 1}, {2, 2}, {8, 8}, {14, 14}};  // 1 and 8 come before a pass
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throwAt);
        int yields = 0;
        const Outcome got = Fold(ValuesOf(u"zhangsanlisi"), [&]() -> bool {
            // Counts before it throws, so the throwing yield is part of the total and a fold that
            // went on asking would show a higher one.
            if (++yields == c.throwAt) throw std::runtime_error("closed");
            return true;
        });
        EXPECT_EQ(got, Outcome(MergeError{}));
        EXPECT_EQ(yields, c.yields);
    }
}

TEST(SummedPair, IsTheFoldsPairForValuesItCanSum) {
    struct Case {
        std::vector<std::int16_t> values;
        std::optional<std::pair<std::int16_t, std::int16_t>> pair;
    } cases[] = {
        {{7}, std::pair<std::int16_t, std::int16_t>{7, 0}},
        {{9, 9}, std::pair<std::int16_t, std::int16_t>{9, 9}},
        {{1, 2, 3}, std::pair<std::int16_t, std::int16_t>{3, 3}},
        {{1, 2, 3, 4}, std::pair<std::int16_t, std::int16_t>{3, 7}},
        {{1, 2, 3, 4, 5}, std::pair<std::int16_t, std::int16_t>{0, 5}},
        {{0, 16383, 16383}, std::pair<std::int16_t, std::int16_t>{3, 3}},
        {{0, 16384, 1}, std::nullopt},  // a first pass could leave 16 bits
        {{5, 5, -1}, std::nullopt},
        {{-1, 5, 5, 5, 5}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        EXPECT_EQ(SummedPair(c.values), c.pair);
    }
}

// An observer that watches nothing, so that the fold goes pass by pass.
struct Quiet : Observer {};

// Values as letters give them: non-negative ones, the same with one "?"
// early, and values of both signs.
struct Lists {
    static constexpr std::size_t kLongest = 32768;  // two past the most the fold takes
    Lists() {
        std::mt19937 random(20270102);
        nonNegative.resize(kLongest);
        for (auto& v : nonNegative) v = static_cast<std::int16_t>(random() % 96);
        earlyQuestion = nonNegative;
        earlyQuestion[2] = -1;
        bothSigns.resize(kLongest);
        for (auto& v : bothSigns)
            v = static_cast<std::int16_t>(static_cast<int>(random() % 159) - 63);
    }
    std::vector<std::int16_t> nonNegative, earlyQuestion, bothSigns;
};

// The fold the command line and the page take, with no yield and no
// observer, against the fold pass by pass, on every length from 1 to two past
// the most the fold takes, for the first two lists; for values of both signs
// up to 4096. The lengths are dealt out to eight shards that run side by side.
class FoldEveryLength : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FoldEveryLength, EndsTheSameWithAndWithoutPasses) {
    static const Lists lists;
    std::vector<std::int16_t> room(Lists::kLongest + 1);
    const auto fold = [&room](const std::vector<std::int16_t>& values, std::size_t n,
                              auto&&... watch) {
        std::copy_n(values.begin(), n, room.begin());
        DigitList list(room, n);
        return FoldIndex(list, {}, watch...);
    };
    int differences = 0;
    for (std::size_t n = 1 + GetParam(); n <= Lists::kLongest && differences < 10; n += 8) {
        const std::pair<const char*, const std::vector<std::int16_t>*> named[] = {
            {"non-negative", &lists.nonNegative},
            {"early question", &lists.earlyQuestion},
            {"both signs", &lists.bothSigns}};
        for (const auto& [name, values] : named) {
            if (values == &lists.bothSigns && n > 4096) continue;
            Quiet quiet;
            if (fold(*values, n) != fold(*values, n, quiet)) {
                ++differences;
                ADD_FAILURE() << name << ", length " << n;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, FoldEveryLength, ::testing::Range<std::size_t>(0, 8));

// What the fold shows its observer, one line a step.
struct FoldLog : Observer {
    // Turns the digits into text at once instead of keeping the span, since later steps may change
    // what it refers to.
    void Pass(std::span<const std::int16_t> digits) override {
        std::string line = "pass";
        for (const std::int16_t d : digits) line += " " + std::to_string(d);
        seen.push_back(line);
    }
    void Pair(std::int16_t first, std::int16_t second) override {
        seen.push_back("pair " + std::to_string(first) + " " + std::to_string(second));
    }
    void Refused(Refusal reason) override {
        seen.push_back("refused " + std::to_string(static_cast<int>(reason)));
    }
    std::vector<std::string> seen;
};

// A pass is shown by the digits it leaves. The pair is shown before it is cut to last digits, so
// "JT" gives 10 and 20, and a single letter appears with its added 0. A refusal comes last, after
// the steps that led to it.
TEST(FoldIndex, ShowsItsObserverEveryPassAndTheFinalPair) {
    struct Case {
        std::u16string letters;
        std::vector<std::string> seen;
    } cases[] = {
        {u"zhangsanlisi", {"pass 4 5 6 5 1 8", "pass 9 1 9", "pass 0 9", "pair 0 9"}},
        {u"A", {"pair 1 0"}},
        {u"JT", {"pair 10 20"}},
        {u"ABCDE", {"pass 3 7 5", "pass 0 5", "pair 0 5"}},
        {u"a??", {"pass 0 -1", "pair 0 -1", "refused " + std::to_string(int(Refusal::NoNumber))}},
        {u"", {"refused " + std::to_string(int(Refusal::NoLetters))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Trace(c.letters));
        FoldLog log;
        // No yield is given, so this also holds that passes are reported to an observer when there
        // is nothing to yield to.
        Fold(ValuesOf(c.letters), {}, &log);
        EXPECT_EQ(log.seen, c.seen);
    }
}

// A list too long to fold is refused as too long, not stopped, whatever
// the yield would answer.
TEST(FoldIndex, RefusesATooLongListEvenWhenTheYieldWouldStop) {
    for (const std::size_t n : {std::size_t{32767}, std::size_t{32768}}) {
        SCOPED_TRACE(n);
        int yields = 0;
        FoldLog log;
        EXPECT_EQ(Fold(
                      std::vector<std::int16_t>(n, 1),
                      [&yields] {
                          ++yields;
                          return false;
                      },
                      &log),
                  Outcome(MergeError{}));
        EXPECT_EQ(yields, 0);
        EXPECT_EQ(log.seen, std::vector<std::string>{
                                "refused " + std::to_string(static_cast<int>(Refusal::TooLong))});
    }
}

TEST(FoldIndex, TellsWhyALongListIsRefused) {
    struct Case {
        std::size_t n;
        Refusal reason;
    } cases[] = {{32767, Refusal::TooLong}, {32768, Refusal::TooLong}, {32769, Refusal::TooLong}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        FoldLog log;
        EXPECT_EQ(Fold(std::vector<std::int16_t>(c.n, 1), {}, &log), Outcome(MergeError{}));
        EXPECT_EQ(log.seen, std::vector<std::string>{"refused " +
                                                     std::to_string(static_cast<int>(c.reason))});
    }
}

}  // namespace
}  // namespace yuanfen
