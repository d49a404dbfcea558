#include "calc/command.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/index.h"
#include "calc/texts.h"

namespace yuanfen {
namespace {

class CalculateTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(InitPinYinTable(table)); }
    PinYinTable table;
};

std::string Narrow(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '#';
    return out;
}

TEST_F(CalculateTest, NamesGiveTheirIndex) {
    struct Case {
        std::u16string boy;
        std::u16string girl;
        std::int16_t index;
    } cases[] = {
        {u"张三", u"李四", 9},
        {u"TOM", u"MARY", 14},
        {u"tom", u"mary", 14},
        {u"A", u"B", 12},
        {u"Z", u"Z", 66},
        {u"Romeo", u"Juliet", 94},
        {u"John", u"Mary", 77},
        {u"梁山伯", u"祝英台", 11},
        {u"张 三", u"李四", 9},
        {u"张三3", u"李四", 9},
        {u"《张三》", u"李四！", 9},
        {u"啊", u"亍", 10},           // one letter: padded with 0
        {u"张?三", u"李四", 53},      // "?" passes screening and the fold
        {u"张？三", u"李四", 9},      // "？" passes screening, GetPinYin drops it
        {u"张三\uFF21", u"李四", 9},  // a full-width letter is no Latin letter
        {u"??", u"啊", -21},
        {u"J", u"T", 0},
    };
    for (const auto& c : cases) {
        const Outcome got = Calculate(c.boy, c.girl, table);
        SCOPED_TRACE(Narrow(c.boy) + " / " + Narrow(c.girl));
        ASSERT_EQ(got.kind, OutcomeKind::Result);
        EXPECT_EQ(got.index, c.index);
        EXPECT_EQ(got.verdict, Verdict(c.index));
        EXPECT_EQ(got.box, ResultBox(c.index, Verdict(c.index)));
    }
}

TEST_F(CalculateTest, ScreeningEndsWithNothingOrTheMergeError) {
    struct Case {
        std::u16string boy;
        std::u16string girl;
        OutcomeKind kind;
    } cases[] = {
        {u"", u"李四", OutcomeKind::Nothing},
        {u"张三", u"", OutcomeKind::Nothing},
        {u"!!", u"Mary", OutcomeKind::Nothing},
        {u"  ", u"  ", OutcomeKind::Nothing},
        {u"１２３", u"李四", OutcomeKind::Nothing},
        {u"John Smith", u"Mary", OutcomeKind::MergeError},
        {u"Tom3", u"Mary", OutcomeKind::MergeError},
        {u"Tom", u"Mary-Ann", OutcomeKind::MergeError},
        {u"张三", u"Mary", OutcomeKind::MergeError},
        {u"Tom", u"李四", OutcomeKind::MergeError},
        {u"张t", u"李四", OutcomeKind::MergeError},
        // Everything dropped by GetPinYin: no letters to fold.
        {u"張", u"亍", OutcomeKind::MergeError},
        // a?? folds to 0 and -1, which reads as no number.
        {u"啊?", u"?", OutcomeKind::MergeError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.boy) + " / " + Narrow(c.girl));
        const Outcome got = Calculate(c.boy, c.girl, table);
        EXPECT_EQ(got.kind, c.kind);
        if (c.kind == OutcomeKind::Nothing) {
            EXPECT_FALSE(got.box.has_value());
        } else {
            EXPECT_EQ(got.box, MergeErrorBox());
        }
    }
}

TEST_F(CalculateTest, BoxesCarryTheirExactTexts) {
    const Outcome result = Calculate(u"张三", u"李四", table);
    ASSERT_TRUE(result.box.has_value());
    EXPECT_EQ(result.box->text, u"缘分指数: 9%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求.");
    EXPECT_EQ(result.box->title, u"缘分测试 - 测试结果");
    EXPECT_EQ(result.box->icon, BoxIcon::Information);

    const Outcome negative = Calculate(u"??", u"啊", table);
    ASSERT_TRUE(negative.box.has_value());
    EXPECT_EQ(negative.box->text,
              u"缘分指数: -21%\r\n\r\n这个... 我看有点悬. 不过没关系, 我只是按公式算.");

    const Outcome merge = Calculate(u"张三", u"Mary", table);
    ASSERT_TRUE(merge.box.has_value());
    EXPECT_EQ(merge.box->text,
              u"合并出错, 请检查输入是否正确.\r\n也许你应该全填中文名, 或者全填英文名.");
    EXPECT_EQ(merge.box->title, u"出错啦...");
    EXPECT_EQ(merge.box->icon, BoxIcon::Warning);

    EXPECT_EQ(InitErrorBox().text, u"初始化出错了.\r\n请确认系统中有 Mircosoft Scripting Runtime.");
    EXPECT_EQ(InitErrorBox().title, u"出错啦...");
    EXPECT_EQ(InitErrorBox().icon, BoxIcon::Critical);
}

TEST_F(CalculateTest, LongestLetterStringsFoldAndLongerOnesAreRefused) {
    const std::u16string half(16383, u'A');
    EXPECT_EQ(Calculate(half, half, table).kind, OutcomeKind::Result);
    EXPECT_EQ(Calculate(half, half + u"A", table).kind, OutcomeKind::MergeError);
    // Screening itself has no length limit: blanks are stripped before the fold.
    EXPECT_EQ(Calculate(u"张" + std::u16string(70000, u' '), u"李四", table).kind,
              OutcomeKind::Result);
    EXPECT_EQ(Calculate(std::u16string(70000, u'z'), u"A", table).kind, OutcomeKind::MergeError);
}

TEST_F(CalculateTest, ASecondCalculationInsideAYieldRunsToItsEndFirst) {
    std::vector<std::int16_t> finished;
    bool nested = false;
    const Yield yield = [&] {
        if (nested) return;
        nested = true;
        const Outcome inner = Calculate(u"Romeo", u"Juliet", table, [] {});
        finished.push_back(inner.index);
    };
    const Outcome outer = Calculate(u"张三", u"李四", table, yield);
    finished.push_back(outer.index);
    EXPECT_EQ(finished, (std::vector<std::int16_t>{94, 9}));
}

TEST_F(CalculateTest, NothingIsYieldedWhenScreeningEndsTheCommand) {
    int yields = 0;
    const Yield count = [&] { ++yields; };
    Calculate(u"张三", u"Mary", table, count);
    Calculate(u"!!", u"Mary", table, count);
    EXPECT_EQ(yields, 0);
    Calculate(u"张三", u"李四", table, count);
    EXPECT_EQ(yields, 14);
}

TEST(Calculate, LatinNamesNeverTouchTheTable) {
    const PinYinTable absent;
    EXPECT_EQ(Calculate(u"TOM", u"MARY", absent).index, 14);
    // Chinese names against an absent table lose their characters.
    EXPECT_EQ(Calculate(u"张三", u"李四", absent).kind, OutcomeKind::MergeError);
}

}  // namespace
}  // namespace yuanfen
