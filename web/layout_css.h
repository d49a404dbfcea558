// The window's layout as CSS custom properties, for the page's stylesheet:
// the client area and each control's left, top, width and height in twips
// (--l, --t, --w, --h on the control's id), the colours, the font sizes in
// pixels and the font chain. The stylesheet turns twips into lengths with its
// own scale, so the page holds no number of the layout itself.
#pragma once

#include <string>

namespace yuanfen {

// The rules, ASCII only: non-ASCII face names are written as CSS escapes.
std::string LayoutCss();

}  // namespace yuanfen
