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

// Slots of 20 bytes hold the line of nothing (19 bytes) and none of the others.
TEST(RenderedLines, GivesTheSameLinesWhenTheyDoNotFitTheirSlots) {
    RenderedLines lines(20);
    EXPECT_EQ(AskByTurns(lines), Expected());
}

}  // namespace
}  // namespace yuanfen::cli
