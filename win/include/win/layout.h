// The window's geometry in twips, its colours and the labels' font chain.
// A stand-in with the same numbers as the Linux window until the one layout
// table every window reads is in box/; then this file goes.
#pragma once

#include <array>
#include <string_view>

namespace yuanfen::layout {

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

struct Rgb {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

inline constexpr int kClientWidth = 5775;
inline constexpr int kClientHeight = 2055;

inline constexpr TwipsRect shpLeft{0, 0, 1575, 2175};
inline constexpr TwipsRect lblBoyName{1755, 285, 975, 255};
inline constexpr TwipsRect lblGirlName{1755, 780, 975, 255};
inline constexpr TwipsRect imgLeft{240, 240, 615, 615};
inline constexpr TwipsRect lblBack{0, 1515, 1575, 345};
inline constexpr TwipsRect lblPresent{0, 1605, 1575, 225};
inline constexpr TwipsRect txtBoyName{2685, 240, 2895, 270};
inline constexpr TwipsRect txtGirlName{2685, 735, 2895, 270};
inline constexpr TwipsRect cmdCalc{2685, 1485, 2895, 375};

inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kWhite{255, 255, 255};

// The labels' font: 宋体 first, then Song faces Debian ships, then Hei faces.
inline constexpr std::array<std::u16string_view, 8> kLabelFonts{
    u"SimSun",          u"宋体",         u"NSimSun",           u"AR PL UMing CN",
    u"AR PL SungtiL GB", u"WenQuanYi Micro Hei", u"Noto Sans CJK SC", u"Microsoft YaHei"};
inline constexpr int kLabelPointSize = 9;
inline constexpr bool kLabelBold = true;
inline constexpr int kLabelCharset = 134;  // GB2312

}  // namespace yuanfen::layout
