#include "calc/upper.h"

#include <gtest/gtest.h>

#include <string>

namespace yuanfen {
namespace {

TEST(ToUpper, MapsOneCodeUnitToOne) {
    struct Case {
        char16_t in;
        char16_t out;
    } cases[] = {
        {u'a', u'A'},           {u'z', u'Z'},           {u'A', u'A'},      {u'm', u'M'},
        {u'é', u'É'},           {u'ü', u'Ü'},           {u'\u0131', u'I'},  // dotless i
        {u'ß', u'ß'},           {u'\u0149', u'\u0149'},  // ŉ: two letters in full mapping
        {u'ſ', u'S'},           {u'\uFF41', u'\uFF21'},  // full-width a
        {u'张', u'张'},         {u'3', u'3'},           {u'?', u'?'},      {u'？', u'？'},
        {u'\xD800', u'\xD800'}, {u'\0', u'\0'},         {u'я', u'Я'},      {u'ω', u'Ω'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.in));
        EXPECT_EQ(ToUpper(c.in), c.out);
    }
}

TEST(Uppercase, ChangesTheTextInPlaceAndKeepsItsLength) {
    std::u16string text = u"tom 张三 éß\u0131";
    std::u16string& returned = Uppercase(text);
    EXPECT_EQ(&returned, &text);
    EXPECT_EQ(text, u"TOM 张三 ÉßI");

    std::u16string all;
    for (char32_t c = 0; c <= 0xFFFF; ++c) all.push_back(static_cast<char16_t>(c));
    EXPECT_EQ(Uppercase(all).size(), 0x10000u);
}

}  // namespace
}  // namespace yuanfen
