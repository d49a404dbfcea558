// The page's stylesheet gets the window's layout as custom properties; the
// expected lines are the window's drawing written out by hand, and the faces'
// escapes are the code points of 宋 (U+5B8B) and 体 (U+4F53).
#include "layout_css.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LayoutCss, HoldsEveryControlsRectangleInTwips) {
    const std::string css = yuanfen::LayoutCss();
    for (const char* rule : {
             "#shpLeft { --l: 0; --t: 0; --w: 1575; --h: 2175; }\n",
             "#lblBoyName { --l: 1755; --t: 285; --w: 975; --h: 255; }\n",
             "#lblGirlName { --l: 1755; --t: 780; --w: 975; --h: 255; }\n",
             "#imgLeft { --l: 240; --t: 240; --w: 615; --h: 615; }\n",
             "#lblBack { --l: 0; --t: 1515; --w: 1575; --h: 345; }\n",
             "#lblPresent { --l: 0; --t: 1605; --w: 1575; --h: 225; }\n",
             "#txtBoyName { --l: 2685; --t: 240; --w: 2895; --h: 270; }\n",
             "#txtGirlName { --l: 2685; --t: 735; --w: 2895; --h: 270; }\n",
             "#cmdCalc { --l: 2685; --t: 1485; --w: 2895; --h: 375; }\n",
             // The picture's own 32 pixels, after the box's rule so that it wins.
             "#imgLeft { --w: 480; --h: 480; }\n",
         }) {
        SCOPED_TRACE(rule);
        EXPECT_NE(css.find(rule), std::string::npos);
    }
    EXPECT_LT(css.find("#imgLeft { --l"), css.find("#imgLeft { --w: 480"));
}

TEST(LayoutCss, HoldsTheClientAreaColoursAndFonts) {
    const std::string css = yuanfen::LayoutCss();
    for (const char* property : {
             "  --client-width: 5775;\n",
             "  --client-height: 2055;\n",
             "  --grey: rgb(128, 128, 128);\n",
             "  --white: rgb(255, 255, 255);\n",
             // 9 points at 96 dots per inch.
             "  --label-px: 12;\n",
             "  --label-weight: bold;\n",
             "  --control-px: 12;\n",
             "  --control-weight: normal;\n",
         }) {
        SCOPED_TRACE(property);
        EXPECT_NE(css.find(property), std::string::npos);
    }
}

TEST(LayoutCss, NamesTheSongFacesFirstAndStaysAscii) {
    const std::string css = yuanfen::LayoutCss();
    EXPECT_NE(css.find("  --cjk: \"\\5B8B \\4F53 \", \"SimSun\", "), std::string::npos) << css;
    EXPECT_LT(css.find("\"AR PL UMing CN\""), css.find("\"WenQuanYi Micro Hei\""));
    EXPECT_NE(css.find(", sans-serif;\n"), std::string::npos);
    for (const char c : css) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

}  // namespace
