/*
 * Pins down the exact text Escaped returns for UTF-8 and for UTF-16 input: characters outside the
 * escaped ranges come back as UTF-8, while control characters, bidi controls, the backslash and
 * broken sequences come back as backslash escapes. Two parameterized suites, one for each input
 * encoding, run tables of input and expected output. The tables share most of their edges, which
 * holds both encodings to the same spelling for the same character. A last test cuts views short
 * of their underlying text to show that the length of the view alone ends the read.
 */
#include "box/escape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace yuanfen {
namespace {

struct Utf8Case {
    // Becomes the suffix of the generated test name, so it must be unique within its table and
    // hold only letters, digits and underscores; googletest rejects other names.
    const char* name;
    // A view made from a plain literal stops at the first zero byte. The Nul case therefore passes
    // the length 1 itself; without it the input would be empty and the case would merely repeat
    // Empty.
    std::string_view input;
    std::string_view shown;
};

class EscapedUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(EscapedUtf8, ShowsWhatIsSafeAndEscapesTheRest) {
    EXPECT_EQ(Escaped(GetParam().input), GetParam().shown);
}

// Both sides of every edge of every escaped range, as UTF-8 spells them.
INSTANTIATE_TEST_SUITE_P(
    Edges, EscapedUtf8,
    ::testing::Values(Utf8Case{"Empty", "", ""},
                      Utf8Case{"Nul", std::string_view("\0", 1), "\\x00"},
                      Utf8Case{"NamedControls", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
                      Utf8Case{"Backslash", "a\\x1b", "a\\\\x1b"},
                      Utf8Case{"LastC0AndSpace", "\x1F\x20", "\\x1f "},
                      Utf8Case{"TildeDelAndFirstC1", "~\x7F\xC2\x80", "~\\x7f\\u0080"},
                      Utf8Case{"LastC1AndNoBreakSpace", "\xC2\x9F\xC2\xA0", "\\u009f\xC2\xA0"},
                      Utf8Case{"ArabicLetterMarkAndNeighbours", "\xD8\x9B\xD8\x9C\xD8\x9D",
                               "\xD8\x9B\\u061c\xD8\x9D"},
                      Utf8Case{"LeftAndRightMarksAndNeighbours",
                               "\xE2\x80\x8D\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\x90",
                               "\xE2\x80\x8D\\u200e\\u200f\xE2\x80\x90"},
                      Utf8Case{"EmbeddingsAndOverridesAndNeighbours",
                               "\xE2\x80\xA9\xE2\x80\xAA\xE2\x80\xAE\xE2\x80\xAF",
                               "\xE2\x80\xA9\\u202a\\u202e\xE2\x80\xAF"},
                      Utf8Case{"IsolatesAndNeighbours",
                               "\xE2\x81\xA5\xE2\x81\xA6\xE2\x81\xA9\xE2\x81\xAA",
                               "\xE2\x81\xA5\\u2066\\u2069\xE2\x81\xAA"},
                      Utf8Case{"TitleAndClearScreen", "--\x1B]0;PWNED\x07\x1B[2J",
                               "--\\x1b]0;PWNED\\x07\\x1b[2J"},
                      Utf8Case{"ChineseAndFourBytes", "\xE5\xBC\xA0\xF0\x9F\x98\x80",
                               "\xE5\xBC\xA0\xF0\x9F\x98\x80"},
                      Utf8Case{"LoneTrailAndFF", "\x80\xFF", "\\x80\\xff"},
                      Utf8Case{"CutShort",
                               "\xE5\xBC"
                               "a",
                               "\\xe5\\xbca"},
                      Utf8Case{"CutShortAtTheEnd", "a\xF0\x9F\x98", "a\\xf0\\x9f\\x98"},
                      Utf8Case{"Overlong", "\xC0\xAF", "\\xc0\\xaf"},
                      Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
                      Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected text is UTF-8 although the input is UTF-16: the pair D83D DE00 must come back as
// the four bytes F0 9F 98 80.
struct Utf16Case {
    const char* name;
    std::u16string_view input;
    std::string_view shown;
};

class EscapedUtf16 : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(EscapedUtf16, ShowsWhatIsSafeAndEscapesTheRest) {
    EXPECT_EQ(Escaped(GetParam().input), GetParam().shown);
}

// The same edges as code units, and the surrogates on their own.
INSTANTIATE_TEST_SUITE_P(
    Edges, EscapedUtf16,
    ::testing::Values(Utf16Case{"Empty", u"", ""},
                      Utf16Case{"NamedControlsAndBackslash", u"\t\n\r\\", "\\t\\n\\r\\\\"},
                      Utf16Case{"LastC0AndSpace", u"\x1F\x20", "\\x1f "},
                      Utf16Case{"TildeDelAndFirstC1", u"~\x7F\x80", "~\\x7f\\u0080"},
                      Utf16Case{"LastC1AndNoBreakSpace", u"\x9F\xA0", "\\u009f\xC2\xA0"},
                      Utf16Case{"ArabicLetterMarkAndNeighbours", u"\u061B\u061C\u061D",
                                "\xD8\x9B\\u061c\xD8\x9D"},
                      Utf16Case{"LeftAndRightMarksAndNeighbours", u"\u200D\u200E\u200F\u2010",
                                "\xE2\x80\x8D\\u200e\\u200f\xE2\x80\x90"},
                      Utf16Case{"EmbeddingsAndOverridesAndNeighbours", u"\u2029\u202A\u202E\u202F",
                                "\xE2\x80\xA9\\u202a\\u202e\xE2\x80\xAF"},
                      Utf16Case{"IsolatesAndNeighbours", u"\u2065\u2066\u2069\u206A",
                                "\xE2\x81\xA5\\u2066\\u2069\xE2\x81\xAA"},
                      Utf16Case{"APair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
                      Utf16Case{"LoneLeadsAtBothEnds",
                                u"\xD800"
                                "a"
                                u"\xDBFF",
                                "\\ud800a\\udbff"},
                      Utf16Case{"LoneTrailsAtBothEnds",
                                u"\xDC00"
                                "a"
                                u"\xDFFF",
                                "\\udc00a\\udfff"},
                      Utf16Case{"APairTheWrongWayRound", u"\xDE00\xD83D", "\\ude00\\ud83d"},
                      Utf16Case{"ALeadBeforeALead", u"\xD83D\xD83D\xDE00",
                                "\\ud83d\xF0\x9F\x98\x80"},
                      Utf16Case{"TheLastUnits", u"\xFFFD\xFFFF", "\xEF\xBF\xBD\xEF\xBF\xBF"}),
    [](const auto& info) { return std::string(info.param.name); });

// A view cut from a longer text, as a reader's buffer hands out: what lies
// just past it would complete the sequence it ends with, and is not read.
TEST(Escaped, ReadsNothingPastItsView) {
    // The view holds two of the three bytes of one character. Each is escaped by itself; reading
    // the A0 behind them would yield the whole character instead.
    EXPECT_EQ(Escaped(std::string_view("\xE5\xBC\xA0", 2)), "\\xe5\\xbc");
    // Here the view ends after the lead, with its trail DE00 as the very next unit in memory.
    EXPECT_EQ(Escaped(std::u16string_view(u"\xD83D\xDE00", 1)), "\\ud83d");
}

}  // namespace
}  // namespace yuanfen
