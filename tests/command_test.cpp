#include "calc/command.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/box.h"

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
        EXPECT_EQ(got, Outcome(Result{c.index}));
    }
}

TEST_F(CalculateTest, ScreeningEndsWithNothingOrTheMergeError) {
    struct Case {
        std::u16string boy;
        std::u16string girl;
        Outcome outcome;
    } cases[] = {
        {u"", u"李四", Nothing{}},
        {u"张三", u"", Nothing{}},
        {u"!!", u"Mary", Nothing{}},
        {u"  ", u"  ", Nothing{}},
        {u"１２３", u"李四", Nothing{}},
        {u"John Smith", u"Mary", MergeError{}},
        {u"Tom3", u"Mary", MergeError{}},
        {u"Tom", u"Mary-Ann", MergeError{}},
        {u"张三", u"Mary", MergeError{}},
        {u"Tom", u"李四", MergeError{}},
        {u"张t", u"李四", MergeError{}},
        // Everything dropped by GetPinYin: no letters to fold.
        {u"張", u"亍", MergeError{}},
        // a?? folds to 0 and -1, which reads as no number.
        {u"啊?", u"?", MergeError{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.boy) + " / " + Narrow(c.girl));
        const Outcome got = Calculate(c.boy, c.girl, table);
        EXPECT_EQ(got, c.outcome);
    }
}

TEST_F(CalculateTest, BoxesCarryTheirExactTexts) {
    const auto result = BoxFor(Calculate(u"张三", u"李四", table));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, u"缘分指数: 9%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求.");
    EXPECT_EQ(result->title, u"缘分测试 - 测试结果");
    EXPECT_EQ(result->icon, BoxIcon::Information);

    const auto negative = BoxFor(Calculate(u"??", u"啊", table));
    ASSERT_TRUE(negative.has_value());
    EXPECT_EQ(negative->text,
              u"缘分指数: -21%\r\n\r\n这个... 我看有点悬. 不过没关系, 我只是按公式算.");

    const auto merge = BoxFor(Calculate(u"张三", u"Mary", table));
    ASSERT_TRUE(merge.has_value());
    EXPECT_EQ(merge->text,
              u"合并出错, 请检查输入是否正确.\r\n也许你应该全填中文名, 或者全填英文名.");
    EXPECT_EQ(merge->title, u"出错啦...");
    EXPECT_EQ(merge->icon, BoxIcon::Warning);

    EXPECT_EQ(InitErrorBox().text, u"初始化出错了.\r\n请确认系统中有 Mircosoft Scripting Runtime.");
    EXPECT_EQ(InitErrorBox().title, u"出错啦...");
    EXPECT_EQ(InitErrorBox().icon, BoxIcon::Critical);
}

TEST_F(CalculateTest, LongestLetterStringsFoldAndLongerOnesAreRefused) {
    const std::u16string half(16383, u'A');
    EXPECT_TRUE(std::holds_alternative<Result>(Calculate(half, half, table)));
    EXPECT_EQ(Calculate(half, half + u"A", table), Outcome(MergeError{}));
    // Screening itself has no length limit: blanks are stripped before the fold.
    EXPECT_EQ(Calculate(u"张" + std::u16string(70000, u' '), u"李四", table),
              Outcome(Result{69}));  // zhanglisi
    EXPECT_EQ(Calculate(std::u16string(70000, u'z'), u"A", table), Outcome(MergeError{}));
}

TEST_F(CalculateTest, ASecondCalculationInsideAYieldRunsToItsEndFirst) {
    std::vector<std::int16_t> finished;
    bool nested = false;
    const Yield yield = [&] {
        if (nested) return true;
        nested = true;
        const Outcome inner = Calculate(u"Romeo", u"Juliet", table, [] { return true; });
        finished.push_back(std::get<Result>(inner).index);
        return true;
    };
    const Outcome outer = Calculate(u"张三", u"李四", table, yield);
    finished.push_back(std::get<Result>(outer).index);
    EXPECT_EQ(finished, (std::vector<std::int16_t>{94, 9}));
}

TEST_F(CalculateTest, NothingIsYieldedWhenScreeningEndsTheCommand) {
    int yields = 0;
    const Yield count = [&] {
        ++yields;
        return true;
    };
    Calculate(u"张三", u"Mary", table, count);
    Calculate(u"!!", u"Mary", table, count);
    EXPECT_EQ(yields, 0);
    Calculate(u"张三", u"李四", table, count);
    EXPECT_EQ(yields, 14);
}

TEST(Calculate, LatinNamesNeverTouchTheTable) {
    const PinYinTable absent;
    EXPECT_EQ(Calculate(u"TOM", u"MARY", absent), Outcome(Result{14}));
    // Chinese names against an absent table lose their characters.
    EXPECT_EQ(Calculate(u"张三", u"李四", absent), Outcome(MergeError{}));
}

}  // namespace
}  // namespace yuanfen
