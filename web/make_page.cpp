// Writes the page from its template: each {{name}} becomes the text of that
// name from box/texts.h, so the page spells none of the program's texts
// itself. Texts go in as numeric character references, which keeps this
// tool free of a UTF-8 encoder. {{core}} becomes the core's worker script,
// which the page keeps in an inert script element, {{name:nbsp}} a text
// with no-break spaces for its blanks, {{makerPage}} the
// credit line's address, and {{layout}} the window's layout as CSS (the
// stylesheet is written by this tool too).
//
// Built to WebAssembly like the rest of the web build and run under node.
// Usage: make_page TEMPLATE CORE_SCRIPT MAKER_PAGE OUTPUT
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "box/texts.h"
#include "layout_css.h"

namespace {

namespace texts = yuanfen::texts;

constexpr std::pair<std::string_view, std::u16string_view> kTexts[] = {
    {"kWindowCaption", texts::kWindowCaption},
    {"kBoyLabel", texts::kBoyLabel},
    {"kGirlLabel", texts::kGirlLabel},
    {"kCalcCaption", texts::kCalcCaption},
    {"kCredit", texts::kCredit},
    {"kOk", texts::kOk},
    {"kErrorTitle", texts::kErrorTitle},
    {"kWarningIcon", texts::kWarningIcon},
    {"kCriticalIcon", texts::kCriticalIcon},
    {"kLinkNotUtf8", texts::kLinkNotUtf8},
    {"kLinkTooLong", texts::kLinkTooLong},
    {"kLinkLineBreak", texts::kLinkLineBreak},
    {"kCoreFailed", texts::kCoreFailed},
    {"kShare", texts::kShare},
    {"kCopyLink", texts::kCopyLink},
    {"kLinkCopied", texts::kLinkCopied},
    {"kCopyFailed", texts::kCopyFailed},
    {"kLinkTooLongToShare", texts::kLinkTooLongToShare},
};

void Reference(char32_t c, std::string& out) {
    const bool plain =
        c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    if (plain) {
        out.push_back(static_cast<char>(c));
    } else {
        out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
}

// text as HTML. A C++ literal cannot hold a lone surrogate, so every
// surrogate here is half of a pair.
std::string Html(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        Reference(c, out);
    }
    return out;
}

// A UTF-8 value as HTML: its multi-byte characters stay as they are.
std::string HtmlOfUtf8(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            out.push_back(c);
        } else {
            Reference(static_cast<unsigned char>(c), out);
        }
    }
    return out;
}

std::optional<std::string> Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(all).str();
}

bool Holds(std::string_view text, std::string_view what) {
    return std::search(text.begin(), text.end(), what.begin(), what.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "make_page: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return Fail("usage: make_page TEMPLATE CORE_SCRIPT MAKER_PAGE OUTPUT");
    const auto page = Read(argv[1]);
    if (!page) return Fail(std::string("cannot read the template ") + argv[1]);
    const auto core = Read(argv[2]);
    if (!core) return Fail(std::string("cannot read the core script ") + argv[2]);
    // Inside a script element these would end it, or change how it ends.
    if (Holds(*core, "</script") || Holds(*core, "<!--")) {
        return Fail(std::string(argv[2]) + " holds </script or <!--, so a page cannot carry it");
    }
    const std::string_view makerPage = argv[3];
    if (makerPage.empty()) return Fail("the maker's page is empty");

    std::string out;
    std::string_view rest = *page;
    for (;;) {
        const std::size_t open = rest.find("{{");
        out += rest.substr(0, open);
        if (open == std::string_view::npos) break;
        const std::size_t close = rest.find("}}", open);
        if (close == std::string_view::npos) return Fail("a {{ without }} in the template");
        const std::string_view name = rest.substr(open + 2, close - open - 2);
        rest = rest.substr(close + 2);
        if (name == "core") {
            out += *core;
        } else if (name == "makerPage") {
            out += HtmlOfUtf8(makerPage);
        } else if (name == "layout") {
            out += yuanfen::LayoutCss();
        } else {
            // {{name:nbsp}}: the text with no-break spaces, which a title
            // keeps where it would collapse plain ones.
            const std::size_t colon = name.find(':');
            const std::string_view textName = name.substr(0, colon);
            const bool noBreak = colon != std::string_view::npos;
            if (noBreak && name.substr(colon + 1) != "nbsp") {
                return Fail("the template names {{" + std::string(name) +
                            "}}; the only form is :nbsp");
            }
            const auto* text =
                std::find_if(std::begin(kTexts), std::end(kTexts),
                             [&](const auto& entry) { return entry.first == textName; });
            if (text == std::end(kTexts)) {
                return Fail("the template names {{" + std::string(name) + "}}, which is no text");
            }
            std::string html = Html(text->second);
            if (noBreak) {
                for (std::size_t at = 0; (at = html.find(' ', at)) != std::string::npos;) {
                    html.replace(at, 1, "&#160;");
                }
            }
            out += html;
        }
    }

    std::ofstream file(argv[4], std::ios::binary);
    file << out;
    file.close();
    if (!file) return Fail(std::string("cannot write ") + argv[4]);
    return 0;
}
