#include "calc/script.h"

#include <gtest/gtest.h>

#include <string>

namespace yuanfen {
namespace {

TEST(IsNonLatin, UppercasesTheCallersTextAndLooksForLatinLetters) {
    struct Case {
        std::u16string in;
        std::u16string upper;
        bool nonLatin;
    } cases[] = {
        {u"", u"", true},
        {u"tom", u"TOM", false},
        {u"张三", u"张三", true},
        {u"张三a", u"张三A", false},
        {u"123 !?", u"123 !?", true},
        {u"\uFF41\uFF21", u"\uFF21\uFF21", true},  // full-width letters are not Latin here
        {u"é", u"É", true},
        {u"\u0131", u"I", false},  // dotless i uppercases to a plain I
        {u"\xD800x", u"\xD800X", false},
    };
    for (auto& c : cases) {
        std::u16string text = c.in;
        EXPECT_EQ(IsNonLatin(text), c.nonLatin);
        EXPECT_EQ(text, c.upper);
    }
}

TEST(IsUniformScript, ComparesEveryCharacterWithTheFirst) {
    struct Case {
        std::u16string text;
        bool uniform;
    } cases[] = {
        {u"", true},      {u"Tom", true},   {u"张三", true},        {u"张 三", true},
        {u"张三3", true}, {u"Tom3", false}, {u"John Smith", false}, {u"3Tom", false},
        {u"张t", false},  {u"?", true},
    };
    for (auto& c : cases) {
        const std::u16string before = c.text;
        EXPECT_EQ(IsUniformScript(c.text), c.uniform) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(c.text, before);
    }
}

TEST(Uppercase, KeepsTheLengthForEveryCodeUnit) {
    // Characters such as ß or ŉ uppercase to two letters in full case mapping;
    // here every code unit must stay one code unit.
    std::u16string all;
    for (char32_t c = 1; c <= 0xFFFF; ++c) all.push_back(static_cast<char16_t>(c));
    const std::size_t size = all.size();
    Uppercase(all);
    EXPECT_EQ(all.size(), size);
    EXPECT_EQ(ToUpper(u'ß'), u'ß');
    EXPECT_EQ(ToUpper(u'z'), u'Z');
    EXPECT_EQ(ToUpper(u'张'), u'张');
}

}  // namespace
}  // namespace yuanfen
