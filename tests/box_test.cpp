/*
 * Pins, character for character, what the message boxes say. Expected texts are written out here
 * instead of being taken from the code under test, so an edit to a wording, a line break or an
 * icon fails until both sides agree. An outcome goes through BoxFor, which yields no box, a
 * warning or a result box; a result's text joins the index to the sentence that Verdict picks for
 * it, and Verdict is also tested alone at its band edges.
 */
#include "box/box.h"

#include <gtest/gtest.h>

#include <string>

namespace yuanfen {
namespace {

// The upper limits are exclusive: 19 still gives kBelow20, while 20 already gives kBelow40. Zero
// shares its text with the negative numbers, and everything from 80 up shares kTop.
constexpr std::u16string_view kZeroOrLess = u"这个... 我看有点悬. 不过没关系, 我只是按公式算.";
constexpr std::u16string_view kBelow20 = u"有点距离, 没关系, 加油哈. 还可以努力追求.";
constexpr std::u16string_view kBelow40 = u"虽然不算很高, 但要记住: 世上无难事.";
constexpr std::u16string_view kBelow60 = u"不多说了, 好好把握.";
constexpr std::u16string_view kBelow80 = u"不错的缘分. 应该是可以轰轰烈烈爱一场的一对.";
constexpr std::u16string_view kTop = u"令人羡慕的缘分. 可要好好珍惜啊.";

class VerdictAt : public ::testing::TestWithParam<std::pair<std::int16_t, std::u16string_view>> {};

TEST_P(VerdictAt, IsTheTextOfItsBand) { EXPECT_EQ(Verdict(GetParam().first), GetParam().second); }

// Both sides of every band boundary, and the ends of the 16-bit range.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, VerdictAt,
    ::testing::Values(std::pair{std::int16_t{-32768}, kZeroOrLess},
                      std::pair{std::int16_t{-99}, kZeroOrLess},
                      std::pair{std::int16_t{-1}, kZeroOrLess},
                      std::pair{std::int16_t{0}, kZeroOrLess}, std::pair{std::int16_t{1}, kBelow20},
                      std::pair{std::int16_t{19}, kBelow20}, std::pair{std::int16_t{20}, kBelow40},
                      std::pair{std::int16_t{39}, kBelow40}, std::pair{std::int16_t{40}, kBelow60},
                      std::pair{std::int16_t{59}, kBelow60}, std::pair{std::int16_t{60}, kBelow80},
                      std::pair{std::int16_t{79}, kBelow80}, std::pair{std::int16_t{80}, kTop},
                      std::pair{std::int16_t{99}, kTop}, std::pair{std::int16_t{100}, kTop},
                      std::pair{std::int16_t{32767}, kTop}),
    [](const auto& info) {
        // Test names may hold no minus sign, so -99 becomes "minus99". The index is widened to int
        // first, which lets -32768 be negated to 32768, a value that 16 bits cannot hold.
        const int index = info.param.first;
        return (index < 0 ? "minus" + std::to_string(-index) : std::to_string(index));
    });

TEST(BoxFor, NothingShowsNoBox) { EXPECT_EQ(BoxFor(Nothing{}), std::nullopt); }

TEST(BoxFor, TheMergeErrorIsAWarning) {
    const auto box = BoxFor(MergeError{});
    // ASSERT ends the test here if there is no box, since the lines below dereference the
    // optional.
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, u"合并出错, 请检查输入是否正确.\r\n也许你应该全填中文名, 或者全填英文名.");
    EXPECT_EQ(box->title, u"出错啦...");
    EXPECT_EQ(box->icon, BoxIcon::Warning);
}

// The rows touch all six bands. The index is shown with its sign and a percent sign, then an empty
// line made of two CR LF pairs, then the verdict.
TEST(BoxFor, AResultShowsItsIndexAndVerdict) {
    struct Case {
        std::int16_t index;
        std::u16string text;
    } cases[] = {
        {9, u"缘分指数: 9%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求."},
        {0, u"缘分指数: 0%\r\n\r\n这个... 我看有点悬. 不过没关系, 我只是按公式算."},
        {-21, u"缘分指数: -21%\r\n\r\n这个... 我看有点悬. 不过没关系, 我只是按公式算."},
        {33, u"缘分指数: 33%\r\n\r\n虽然不算很高, 但要记住: 世上无难事."},
        {50, u"缘分指数: 50%\r\n\r\n不多说了, 好好把握."},
        {77, u"缘分指数: 77%\r\n\r\n不错的缘分. 应该是可以轰轰烈烈爱一场的一对."},
        {94, u"缘分指数: 94%\r\n\r\n令人羡慕的缘分. 可要好好珍惜啊."},
        {-32768, u"缘分指数: -32768%\r\n\r\n这个... 我看有点悬. 不过没关系, 我只是按公式算."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(BoxFor(Result{c.index}),
                  (Box{c.text, u"缘分测试 - 测试结果", BoxIcon::Information}));
    }
}

TEST(InitErrorBox, IsCritical) {
    const Box box = InitErrorBox();
    EXPECT_EQ(box.text, u"初始化出错了.\r\n请确认系统中有 Mircosoft Scripting Runtime.");
    EXPECT_EQ(box.title, u"出错啦...");
    EXPECT_EQ(box.icon, BoxIcon::Critical);
}

TEST(IconName, IsTheLowerCaseEnglishName) {
    EXPECT_EQ(IconName(BoxIcon::Information), "information");
    EXPECT_EQ(IconName(BoxIcon::Warning), "warning");
    EXPECT_EQ(IconName(BoxIcon::Critical), "critical");
}

TEST(SpokenIconName, IsTheChineseName) {
    EXPECT_EQ(SpokenIconName(BoxIcon::Information), u"信息");
    EXPECT_EQ(SpokenIconName(BoxIcon::Warning), u"警告");
    EXPECT_EQ(SpokenIconName(BoxIcon::Critical), u"错误");
}

}  // namespace
}  // namespace yuanfen
