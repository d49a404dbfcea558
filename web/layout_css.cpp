/*
 * Builds a piece of stylesheet as one string from the constants in box/layout.h. LayoutCss first
 * writes a :root block with the sizes, colours and fonts that hold for the whole window, then a
 * rule for each control. The small helpers each return a finished fragment and keep no state, so
 * only the order in which LayoutCss joins them matters.
 */
#include "layout_css.h"

#include <cstdio>
#include <string_view>

#include "box/layout.h"

namespace yuanfen {

namespace {

std::string Number(int value) { return std::to_string(value); }

std::string Rgb(layout::Rgb rgb) {
    return "rgb(" + Number(rgb.red) + ", " + Number(rgb.green) + ", " + Number(rgb.blue) + ")";
}

// A face name as a quoted CSS string. The chain's names hold no surrogate.
std::string Quoted(std::u16string_view name) {
    std::string out = "\"";
    for (const char16_t c : name) {
        // A quote or backslash would end or alter the CSS string, so these are escaped too: a
        // quote becomes \22 and a blank.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            // The blank ends the escape and is not part of the name.
            char escape[8];
            // At most a backslash, four hex digits, the blank and the terminating null: 7 of the 8
            // bytes.
            std::snprintf(escape, sizeof escape, "\\%X ", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out + "\"";
}

std::string Rule(std::string_view selector, const layout::Rect& r) {
    return std::string(selector) + " { --l: " + Number(r.left) + "; --t: " + Number(r.top) +
           "; --w: " + Number(r.width) + "; --h: " + Number(r.height) + "; }\n";
}

// Declarations only, so they must land inside an open block. The size is a bare number without a
// unit.
std::string FontProperties(std::string_view name, const layout::Font& font) {
    const std::string prefix = "  --" + std::string(name);
    return prefix + "-px: " + Number(layout::PointPixels(font.points)) + ";\n" + prefix +
           "-weight: " + (font.bold ? "bold" : "normal") + ";\n";
}

}  // namespace

std::string LayoutCss() {
    std::string css = "/* From box/layout.h. */\n:root {\n";
    css += "  --client-width: " + Number(layout::kClientWidth) + ";\n";
    css += "  --client-height: " + Number(layout::kClientHeight) + ";\n";
    css += "  --grey: " + Rgb(layout::kGrey) + ";\n";
    css += "  --white: " + Rgb(layout::kWhite) + ";\n";
    css += FontProperties("label", layout::kLabelFont);
    css += FontProperties("control", layout::kControlFont);
    css += "  --cjk:";
    // Each face brings its own comma, so the generic family must follow to complete the list.
    for (const std::u16string_view face : layout::kFontChain) css += " " + Quoted(face) + ",";
    css += " sans-serif;\n}\n";
    for (const layout::Control& control : layout::kControls) {
        css += Rule("#" + std::string(control.name), control.rect);
    }
    // The picture keeps its natural size at the top left of its box.
    const int picture = layout::kIconPixels * layout::kTwipsPerPixel;
    // Multiplied back into twips, the unit of the other rules. It must come after the loop to win
    // over an equally specific #imgLeft rule, and it leaves --l and --t alone.
    css += "#imgLeft { --w: " + Number(picture) + "; --h: " + Number(picture) + "; }\n";
    return css;
}

}  // namespace yuanfen
