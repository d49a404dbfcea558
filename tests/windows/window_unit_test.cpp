// The Windows window's pure helpers: twips to pixels at each scale Windows
// offers, edges that meet staying met, and the address the credit opens.
#include <gtest/gtest.h>

#include <string>

#include "win/maker_page.h"
#include "win/twips.h"

namespace yuanfen {
namespace {

struct Scaled {
    UINT dpi;
    int twips;
    int pixels;
};

class TwipsAtDpi : public ::testing::TestWithParam<Scaled> {};

// A pixel is 1440 / dpi twips, so 5775 twips at 120 DPI are 481.25 pixels and must give 481, while
// at 144 DPI they are 577.5 and must give 578.
TEST_P(TwipsAtDpi, RoundToTheNearestPixel) {
    EXPECT_EQ(TwipsToPixels(GetParam().twips, GetParam().dpi), GetParam().pixels);
}

// 15 twips are one pixel at 96 DPI; 125 %, 150 % and 200 % scale from there,
// halves rounding up.
INSTANTIATE_TEST_SUITE_P(Scales, TwipsAtDpi,
                         ::testing::Values(Scaled{96, 5775, 385}, Scaled{96, 2055, 137},
                                           Scaled{96, 0, 0}, Scaled{120, 5775, 481},
                                           Scaled{120, 2055, 171}, Scaled{144, 5775, 578},
                                           Scaled{144, 2055, 206}, Scaled{144, 1485, 149},
                                           Scaled{192, 5775, 770}, Scaled{192, 2055, 274}));

TEST(TwipsRect, EdgesThatMeetInTwipsMeetInPixels) {
    // lblBack ends level with cmdCalc's bottom, at every scale.
    for (UINT dpi : {96u, 120u, 144u, 168u, 192u}) {
        // Adds the scale to a failure message, since the loop checks them all on one line.
        SCOPED_TRACE(dpi);
        // Both bottoms lie at 1860 twips, 1515 + 345 here and 1485 + 375 below, which is 186
        // pixels at 144 DPI, although the tops fall on half pixels there (151.5 and 148.5).
        const RECT band = TwipsToPixels(layout::Rect{0, 1515, 1575, 345}, dpi);
        const RECT button = TwipsToPixels(layout::Rect{2685, 1485, 2895, 375}, dpi);
        EXPECT_EQ(band.bottom, button.bottom);
    }
}

TEST(TwipsRect, AtNinetySixDpiIsTheLayoutInPixels) {
    // A layout::Rect holds a width and height but a RECT holds edges, so right is (2685 + 2895) /
    // 15 = 372 and bottom is (240 + 270) / 15 = 34.
    const RECT r = TwipsToPixels(layout::Rect{2685, 240, 2895, 270}, 96);
    EXPECT_EQ(r.left, 179);
    EXPECT_EQ(r.top, 16);
    EXPECT_EQ(r.right, 372);
    EXPECT_EQ(r.bottom, 34);
}

// An empty setting means the address must be derived from program; otherwise program has no say in
// it.
struct Page {
    const wchar_t* setting;
    const wchar_t* program;
    const wchar_t* address;
};

class MakerPageAddress : public ::testing::TestWithParam<Page> {};

TEST_P(MakerPageAddress, IsTheSettingOrTheAboutPageBesideTheProgram) {
    EXPECT_EQ(MakerPageFor(GetParam().setting, GetParam().program), GetParam().address);
}

// The file name after the last separator, backslash or slash, gives way to about.html; a program
// path with no folder gives the bare file name. The last case has a setting, which must come back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakerPageAddress,
    ::testing::Values(
        Page{L"", L"C:\\Programs\\yuanfen\\yuanfen.exe", L"C:\\Programs\\yuanfen\\about.html"},
        Page{L"", L"\\\\server\\share\\缘分\\yuanfen.exe", L"\\\\server\\share\\缘分\\about.html"},
        Page{L"", L"Z:/work/bin/yuanfen.exe", L"Z:/work/bin/about.html"},
        Page{L"", L"yuanfen.exe", L"about.html"},
        Page{L"https://pages.tarvendel.invalid/yuanfen", L"C:\\yuanfen.exe",
             L"https://pages.tarvendel.invalid/yuanfen"}));

TEST(ToAnsi, KeepsWhatTheCodePageHolds) {
    // Plain ASCII, which Windows' ANSI code pages hold unchanged.
    EXPECT_EQ(ToAnsi(L"C:\\Programs\\yuanfen\\about.html"), "C:\\Programs\\yuanfen\\about.html");
    EXPECT_EQ(ToAnsi(std::wstring()), "");
}

}  // namespace
}  // namespace yuanfen
