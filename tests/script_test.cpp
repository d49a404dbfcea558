/*
 * Checks the tests that tell Latin names from others: one for a single character, one for a text
 * without Latin letters and one for a text of a single kind. The text functions judge letters as
 * if uppercased, and each case is compared with a copy to show that the text itself stays
 * unchanged.
 */
#include "calc/script.h"

#include <gtest/gtest.h>

#include <string>

namespace yuanfen {
namespace {

// Keeps failure messages in ASCII: 张t becomes <24352>t.
std::string Trace(std::u16string_view s) {
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
    return out;
}

// "@" and "[" are the neighbours of A and Z, so a bound off by one shows.
TEST(IsLatinLetter, IsExactlyTheTwentySixCapitals) {
    struct Case {
        char16_t c;
        bool latin;
    } cases[] = {
        {u'A', true},  {u'B', true},       {u'M', true},       {u'Y', true},  {u'Z', true},
        {u'@', false}, {u'[', false},      {u'a', false},      {u'z', false}, {u'\uFF21', false},
        {u'É', false}, {u'\u0391', false}, {u'\u0410', false}, {u'0', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(IsLatinLetter(c.c), c.latin);
    }
}

TEST(IsNonLatin, LooksForLatinLettersOnceUppercasedAndLeavesTheTextAlone) {
    struct Case {
        std::u16string text;
        bool nonLatin;
    } cases[] = {
        {u"", true},
        {u"tom", false},
        {u"TOM", false},
        {u"张三", true},
        {u"张三a", false},
        {u"123 !?", true},
        // Full-width letters are no Latin letters.
        {u"\uFF41\uFF21", true},
        {u"é", true},
        {u"\u0131", false},  // dotless i uppercases to a plain I
        {u"\u017F", false},  // long s uppercases to a plain S
        {u"\xD800x", false},
        {u"？", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Trace(c.text));
        const std::u16string before = c.text;
        EXPECT_EQ(IsNonLatin(c.text), c.nonLatin);
        EXPECT_EQ(c.text, before);
    }
}

// Only Latin or not matters: 张三3 is uniform because the digit is no Latin letter either, while
// Tom3 is not. An empty text counts as uniform.
TEST(IsUniformScript, ComparesEveryCharacterWithTheFirst) {
    struct Case {
        std::u16string text;
        bool uniform;
    } cases[] = {
        {u"", true},        {u"Tom", true},      {u"tom", true},     {u"张三", true},
        {u"张 三", true},   {u"张三3", true},    {u"Tom3", false},   {u"John Smith", false},
        {u"3Tom", false},   {u"张t", false},     {u"?", true},       {u"Mary-Ann", false},
        {u"a\u0131", true}, {u"\uFF21b", false}, {u"O'Neil", false}, {u"?Tom", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Trace(c.text));
        const std::u16string before = c.text;
        EXPECT_EQ(IsUniformScript(c.text), c.uniform);
        EXPECT_EQ(c.text, before);
    }
}

}  // namespace
}  // namespace yuanfen
