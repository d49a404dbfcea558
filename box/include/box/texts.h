// The program's own texts, each spelled once here so that the window, the
// command line and the web page show exactly the same bytes. They are UTF-16 because the whole
// calculation counts characters as UTF-16 code units.
#pragma once

#include <array>
#include <string_view>

namespace yuanfen::texts {

inline constexpr std::u16string_view kErrorTitle = u"出错啦...";
inline constexpr std::u16string_view kResultTitle = u"缘分测试 - 测试结果";

inline constexpr std::u16string_view kMergeError =
    u"合并出错, 请检查输入是否正确.\r\n也许你应该全填中文名, 或者全填英文名.";

inline constexpr std::u16string_view kInitError =
    u"初始化出错了.\r\n请确认系统中有 Mircosoft Scripting Runtime.";

inline constexpr std::u16string_view kResultPrefix = u"缘分指数: ";
inline constexpr std::u16string_view kResultSuffix = u"%\r\n\r\n";

// Lowest index of each band, highest band first; the verdict of the first band
// whose floor the index reaches. The last band takes everything below 1.
struct VerdictBand {
    int floor;
    std::u16string_view verdict;
};
inline constexpr std::array<VerdictBand, 6> kVerdictBands{{
    {80, u"令人羡慕的缘分. 可要好好珍惜啊."},
    {60, u"不错的缘分. 应该是可以轰轰烈烈爱一场的一对."},
    {40, u"不多说了, 好好把握."},
    {20, u"虽然不算很高, 但要记住: 世上无难事."},
    {1, u"有点距离, 没关系, 加油哈. 还可以努力追求."},
    {-32768, u"这个... 我看有点悬. 不过没关系, 我只是按公式算."},
}};

// The window's own captions, so that every text the program shows is spelled here.
inline constexpr std::u16string_view kWindowCaption = u"缘分测试 - 愿天下有情人终成眷属    v1.1";
inline constexpr std::u16string_view kBoyLabel = u"男生姓名:";
inline constexpr std::u16string_view kGirlLabel = u"女生姓名:";
inline constexpr std::u16string_view kCalcCaption = u"=> 测试缘分 <=";
inline constexpr std::u16string_view kCredit = u"by Tarvendel";

// What a screen reader says for a box's icon.
inline constexpr std::u16string_view kInformationIcon = u"信息";
inline constexpr std::u16string_view kWarningIcon = u"警告";
inline constexpr std::u16string_view kCriticalIcon = u"错误";

// The web page draws its boxes itself, button and all.
inline constexpr std::u16string_view kOk = u"OK";
// The page's own messages: a shared link whose names it cannot fill in as
// they are, and a page whose calculation could not start.
inline constexpr std::u16string_view kLinkNotUtf8 = u"链接里的名字不是有效的 UTF-8 编码, 没有填入.";
inline constexpr std::u16string_view kLinkTooLong = u"链接里的名字超过 32767 个字符, 没有填入.";
inline constexpr std::u16string_view kLinkLineBreak =
    u"链接里的名字含有换行, 姓名框放不下, 没有填入.";
inline constexpr std::u16string_view kCoreFailed =
    u"计算部分无法启动, 不能测试缘分.\r\n请换用支持 WebAssembly 和 Web Worker 的浏览器.";
// The page's offer to share the link to the names last calculated: the
// button where the browser can hand a link on, else the one that copies it,
// and what it says after, or instead.
inline constexpr std::u16string_view kShare = u"分享";
inline constexpr std::u16string_view kCopyLink = u"复制链接";
inline constexpr std::u16string_view kLinkCopied = u"链接已复制, 发给对方即可.";
inline constexpr std::u16string_view kCopyFailed = u"无法复制链接, 请从地址栏复制.";
inline constexpr std::u16string_view kLinkTooLongToShare =
    u"这两个名字的链接超过 8 KiB, 常见的网站服务器不接受, 所以不提供分享.";

}  // namespace yuanfen::texts
