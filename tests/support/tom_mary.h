// TOM and MARY, the pair the command-line tests feed most: the JSON line the
// window's result box becomes, written out once as the expected bytes.
#pragma once

#include <string_view>

namespace yuanfen::expected {

inline constexpr std::string_view kTomMaryPair = "{\"boy\":\"TOM\",\"girl\":\"MARY\"}";

inline constexpr std::string_view kTomMaryLine =
    R"({"outcome":"result","index":14,"verdict":"有点距离, 没关系, 加油哈. 还可以努力追求.",)"
    R"("title":"缘分测试 - 测试结果","icon":"information",)"
    R"("text":"缘分指数: 14%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求."})"
    "\n";

}  // namespace yuanfen::expected
