#include "calc/strip.h"

#include <gtest/gtest.h>

#include <string>

namespace yuanfen {
namespace {

TEST(StripSet, HoldsTheFullWidthMarksAndPrintableAsciiButNoQuestionMark) {
    const std::u16string_view set = StripSet();
    EXPECT_EQ(set.size(), 91u);
    // Every printable ASCII character except the letters and "?" is stripped.
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool expected = !letter && c != u'?';
        EXPECT_EQ(set.find(c) != set.npos, expected) << "U+" << std::hex << int(c);
    }
    for (char16_t kept : {u'？', u'\u3000', u'\t', u'\uFF21', u'张'}) {
        EXPECT_EQ(set.find(kept), set.npos) << "U+" << std::hex << int(kept);
    }
    for (char16_t stripped : std::u16string_view(
             u"～！·＃￥％…—＊（）＋｜、＝－０９１｀｛｝［］：“；‘’”《》，。＜＞．／＼")) {
        EXPECT_NE(set.find(stripped), set.npos) << "U+" << std::hex << int(stripped);
    }
}

TEST(StripSymbols, RemovesEveryOccurrenceInPlaceAndReturnsTheSameText) {
    struct Case {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"", u""},
        {u"!!", u""},
        {u"张 三", u"张三"},
        {u"张三3", u"张三"},
        {u"John Smith", u"JohnSmith"},
        {u"《李四》……——", u"李四"},
        {u"a?b？c", u"a?b？c"},
        {u"\u3000张\t", u"\u3000张\t"},
        {u"０１２３４５６７８９0123456789", u""},
    };
    for (auto& c : cases) {
        std::u16string text = c.in;
        std::u16string& returned = StripSymbols(text);
        EXPECT_EQ(&returned, &text);
        EXPECT_EQ(text, c.out);
    }
}

}  // namespace
}  // namespace yuanfen
