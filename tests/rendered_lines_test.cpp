#include "cli/rendered_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace yuanfen::cli {
namespace {

// Four outcomes in four slots, with their lines as the batch writes them.
const std::vector<std::pair<Outcome, std::string>> kLines = {
    {Result{14},
     "{\"outcome\":\"result\",\"index\":14,\"verdict\":\"有点距离, 没关系, 加油哈. "
     "还可以努力追求.\","
     "\"title\":\"缘分测试 - 测试结果\",\"icon\":\"information\","
     "\"text\":\"缘分指数: 14%\\r\\n\\r\\n有点距离, 没关系, 加油哈. 还可以努力追求.\"}\n"},
    {Result{16},
     "{\"outcome\":\"result\",\"index\":16,\"verdict\":\"有点距离, 没关系, 加油哈. "
     "还可以努力追求.\","
     "\"title\":\"缘分测试 - 测试结果\",\"icon\":\"information\","
     "\"text\":\"缘分指数: 16%\\r\\n\\r\\n有点距离, 没关系, 加油哈. 还可以努力追求.\"}\n"},
    {MergeError{},
     "{\"outcome\":\"merge-error\",\"title\":\"出错啦...\",\"icon\":\"warning\","
     "\"text\":\"合并出错, 请检查输入是否正确.\\r\\n也许你应该全填中文名, 或者全填英文名.\"}\n"},
    {Nothing{}, "{\"outcome\":\"none\"}\n"},
};

// Each line asked for three times over, by turns, so that a line rendered
// into the wrong slot, or read back at the wrong size, shows on a later turn.
std::vector<std::string> AskByTurns(RenderedLines& lines) {
    std::vector<std::string> got;
    for (int turn = 0; turn < 3; ++turn) {
        for (const auto& [outcome, line] : kLines) got.emplace_back(lines.Line(outcome));
    }
    return got;
}

std::vector<std::string> Expected() {
    std::vector<std::string> want;
    for (int turn = 0; turn < 3; ++turn) {
        for (const auto& [outcome, line] : kLines) want.push_back(line);
    }
    return want;
}

TEST(RenderedLines, GivesEachOutcomesLineEveryTimeItIsAsked) {
    RenderedLines lines;
    EXPECT_EQ(AskByTurns(lines), Expected());
}

// Every index the batch can answer with, asked for from both ends: each
// line names its own index, in the outcome and in the box's text.
TEST(RenderedLines, GivesEveryIndexItsOwnLine) {
    RenderedLines lines;
    for (const int step : {1, -1}) {
        for (int i = 0; i <= 198; ++i) {
            const int index = step > 0 ? -99 + i : 99 - i;
            SCOPED_TRACE(index);
            const std::string n = std::to_string(index);
            const std::string_view line = lines.Line(Result{static_cast<std::int16_t>(index)});
            EXPECT_TRUE(
                line.starts_with("{\"outcome\":\"result\",\"index\":" + n + ",\"verdict\":"));
            EXPECT_NE(line.find("\"text\":\"缘分指数: " + n + "%\\r\\n"), std::string_view::npos);
            EXPECT_TRUE(line.ends_with("\"}\n"));
        }
    }
}

}  // namespace
}  // namespace yuanfen::cli
