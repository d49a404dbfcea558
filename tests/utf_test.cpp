#include "cli/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace yuanfen::cli {
namespace {

TEST(Utf, ReadsWellFormedUtf8AndRefusesTheRest) {
    struct Case {
        const char* what;
        std::string bytes;
        bool wellFormed;
        std::u16string units;  // empty where not well-formed
    } cases[] = {
        {"empty", "", true, u""},
        {"ASCII", "TOM", true, u"TOM"},
        {"a NUL", std::string("A\0B", 3), true, std::u16string(u"A\0B", 3)},
        {"two bytes", "\xC3\xA9", true, u"\xE9"},
        {"three bytes", "\xE5\xBC\xA0\xE4\xB8\x89", true, u"\x5F20\x4E09"},
        {"four bytes", "\xF0\x9F\x98\x80", true, u"\xD83D\xDE00"},
        {"the last code point", "\xF4\x8F\xBF\xBF", true, u"\xDBFF\xDFFF"},
        {"a long ASCII run, then two bytes", "ABCDEFGHIJKLMNOP\xC3\xA9", true,
         u"ABCDEFGHIJKLMNOP\xE9"},
        {"a stray continuation byte", "\x80", false, u""},
        {"an overlong NUL", "\xC0\x80", false, u""},
        {"an overlong slash", "\xE0\x80\xAF", false, u""},
        {"an encoded surrogate", "\xED\xA0\x80", false, u""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, u""},
        {"a cut sequence", "\xE5\xBC", false, u""},
        {"0xFF", "\xFF", false, u""},
        {"a bad byte after eight ASCII bytes", "ABCDEFGH\xFF", false, u""},
        {"a bad byte inside a long ASCII run", "ABCDEFGHIJ\x80KLMNOPQRS", false, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsUtf8(c.bytes), c.wellFormed);
        EXPECT_EQ(FromUtf8(c.bytes).has_value(), c.wellFormed);
        std::u16string into = u"left over";
        FromUtf8Into(c.bytes, into);
        EXPECT_EQ(into, c.units);
    }
}

}  // namespace
}  // namespace yuanfen::cli
