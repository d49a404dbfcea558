/*
 * Runs ToUpper over a table of single UTF-16 units: letters whose capital is also one unit change,
 * while capitals, digits, Chinese characters, a lone surrogate and NUL come back unchanged.
 */
#include "calc/upper.h"

#include <gtest/gtest.h>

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
        // Traced as a number, since a surrogate or NUL cannot be printed readably.
        SCOPED_TRACE(static_cast<int>(c.in));
        EXPECT_EQ(ToUpper(c.in), c.out);
    }
}

}  // namespace
}  // namespace yuanfen
