// The window's layout, written once: the Qt window, the Win32 window and the
// page's generator all read it, so no face keeps numbers of its own. Lengths
// are in twips (1440 to the inch), the unit the window is drawn in; each face
// turns them into its own units with its own scale.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace yuanfen::layout {

// At 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// Left, top, width and height in twips.
struct Rect {
    int left;
    int top;
    int width;
    int height;
};

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kWhite{255, 255, 255};

// The window's client area.
inline constexpr int kClientWidth = 5775;
inline constexpr int kClientHeight = 2055;

inline constexpr Rect kShpLeft{0, 0, 1575, 2175};
inline constexpr Rect kLblBoyName{1755, 285, 975, 255};
inline constexpr Rect kLblGirlName{1755, 780, 975, 255};
inline constexpr Rect kImgLeft{240, 240, 615, 615};
inline constexpr Rect kLblBack{0, 1515, 1575, 345};
inline constexpr Rect kLblPresent{0, 1605, 1575, 225};
inline constexpr Rect kTxtBoyName{2685, 240, 2895, 270};
inline constexpr Rect kTxtGirlName{2685, 735, 2895, 270};
inline constexpr Rect kCmdCalc{2685, 1485, 2895, 375};

struct Control {
    std::string_view name;
    Rect rect;
};

// Every control by its name, bottom of the drawing order first; the text
// boxes and the button, being windows, lie above all the others.
inline constexpr std::array<Control, 9> kControls{{
    {"shpLeft", kShpLeft},
    {"lblBoyName", kLblBoyName},
    {"lblGirlName", kLblGirlName},
    {"imgLeft", kImgLeft},
    {"lblBack", kLblBack},
    {"lblPresent", kLblPresent},
    {"txtBoyName", kTxtBoyName},
    {"txtGirlName", kTxtGirlName},
    {"cmdCalc", kCmdCalc},
}};

constexpr bool WholePixels(const Rect& r) {
    return r.left % kTwipsPerPixel == 0 && r.top % kTwipsPerPixel == 0 &&
           r.width % kTwipsPerPixel == 0 && r.height % kTwipsPerPixel == 0;
}
// Each face may turn twips into pixels by plain division.
static_assert(kClientWidth % kTwipsPerPixel == 0 && kClientHeight % kTwipsPerPixel == 0);
static_assert(std::all_of(kControls.begin(), kControls.end(),
                          [](const Control& c) { return WholePixels(c.rect); }));

// imgLeft's picture, in pixels at 96 dots per inch: drawn at this natural
// size from the box's top-left corner, never stretched to the box.
inline constexpr int kIconPixels = 32;

struct Font {
    int points;
    bool bold;
    // The Windows character set the face is asked for; 134 is GB2312.
    int charSet;
};

// The two name labels.
inline constexpr Font kLabelFont{9, true, 134};
// The button and the name boxes: the labels' face at regular weight.
inline constexpr Font kControlFont{9, false, 134};

// The faces every Chinese text is drawn in, the first one installed winning:
// 宋体 itself, then the Song faces other systems ship, then Hei faces, which
// most Linux desktops have, so that Chinese never falls to the empty box.
inline constexpr std::array<std::u16string_view, 9> kFontChain{{
    u"宋体",
    u"SimSun",
    u"Songti SC",
    u"AR PL UMing CN",
    u"AR PL SungtiL GB",
    u"Noto Serif CJK SC",
    u"WenQuanYi Micro Hei",
    u"Noto Sans CJK SC",
    u"Microsoft YaHei",
}};

// A length in twips as pixels at 96 dots per inch.
constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

// A size in points as pixels at 96 dots per inch.
constexpr int PointPixels(int points) { return points * 96 / 72; }

}  // namespace yuanfen::layout
