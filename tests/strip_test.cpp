/*
 * Checks which UTF-16 units are stripped from a name and how the rest is written out. The expected
 * members are listed once as code points; that list is held against the stored set and then drives
 * one test per member. A second list holds units that must stay, many of them close relatives of
 * members. The last tests run whole strings through StripSymbols and look at its output position,
 * its optional change to kept units and the memory just past the result.
 */
#include "calc/strip.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace yuanfen {
namespace {

// The 91 members in their stored order, written as code points.
constexpr char16_t kMembers[] = {
    // 49 full-width and Chinese marks and digits; U+2026 twice, U+2014 three times.
    0xFF5E,
    0xFF01,
    0x00B7,
    0xFF03,
    0xFFE5,
    0xFF05,
    0x2026,
    0x2026,
    0x2014,
    0xFF0A,
    0xFF08,
    0xFF09,
    0x2014,
    0x2014,
    0xFF0B,
    0xFF5C,
    0x3001,
    0xFF1D,
    0xFF0D,
    0xFF10,
    0xFF19,
    0xFF18,
    0xFF17,
    0xFF16,
    0xFF15,
    0xFF14,
    0xFF13,
    0xFF12,
    0xFF11,
    0xFF40,
    0xFF5B,
    0xFF5D,
    0xFF3B,
    0xFF3D,
    0xFF1A,
    0x201C,
    0xFF1B,
    0x2018,
    0x2019,
    0x201D,
    0x300A,
    0x300B,
    0xFF0C,
    0x3002,
    0xFF1C,
    0xFF1E,
    0xFF0E,
    0xFF0F,
    0xFF3C,
    // 42 ASCII: the blank, the ten digits, and 31 marks (no "?").
    0x0020,
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x0021,
    0x0022,
    0x0023,
    0x0024,
    0x0025,
    0x0026,
    0x0027,
    0x0028,
    0x0029,
    0x002A,
    0x002B,
    0x002C,
    0x002D,
    0x002E,
    0x002F,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x0040,
    0x005B,
    0x005C,
    0x005D,
    0x005E,
    0x005F,
    0x0060,
    0x007B,
    0x007C,
    0x007D,
    0x007E,
};

// The text without its strip characters.
std::u16string Stripped(std::u16string_view text) {
    // Starts empty and grows through the inserter, so the output needs no size worked out
    // beforehand.
    std::u16string out;
    StripSymbols(text, std::back_inserter(out));
    return out;
}

TEST(StripSet, HoldsTheNinetyOneMembersInTheirOrder) {
    // The array is a braced list without a closing zero, so its size is exactly the number of
    // members.
    ASSERT_EQ(std::size(kMembers), 91u);
    EXPECT_EQ(strip::kStripSet, std::u16string_view(kMembers, std::size(kMembers)));
    // The same set once more as readable text. A wrong code point that looks right in one spelling
    // shows up against the other.
    EXPECT_EQ(strip::kStripSet,
              std::u16string_view(
                  u"～！·＃￥％……—＊（）——＋｜、＝－０９８７６５４３２１｀｛｝［］：“；‘’”"
                  u"《》，。＜＞．／＼ 0123456789!\"#$%&'()*+,-./:;<=>@[\\]^_`{|}~"));
}

class StripMember : public ::testing::TestWithParam<char16_t> {};

TEST_P(StripMember, IsStripped) {
    const char16_t c = GetParam();
    EXPECT_TRUE(IsStripSymbol(c));
    // The member stands both between two kept characters and at the end, so a gap or a leftover
    // tail would show.
    EXPECT_EQ(Stripped(std::u16string{u'张', c, u'三', c}), u"张三");
    // Round brackets matter: they ask for two copies of c, while braces would make a string of
    // U+0002 and c.
    EXPECT_EQ(Stripped(std::u16string(2, c)), u"");
}

INSTANTIATE_TEST_SUITE_P(AllMembers, StripMember, ::testing::ValuesIn(kMembers),
                         [](const auto& info) {
                             // The position keeps the names unique, because some members repeat:
                             // U+2026 at positions 6 and 7 gives "6_U8230" and "7_U8230". The
                             // number after the U is decimal.
                             return std::to_string(info.index) + "_U" +
                                    std::to_string(static_cast<int>(info.param));
                         });

class NotAStripMember : public ::testing::TestWithParam<char16_t> {};

TEST_P(NotAStripMember, Stays) {
    const char16_t c = GetParam();
    EXPECT_FALSE(IsStripSymbol(c));
    // Both constructors take the units as given, so the zero unit in the list below is tested like
    // the others and does not end the string.
    EXPECT_EQ(Stripped(std::u16string{u'张', c}), (std::u16string{u'张', c}));
    EXPECT_EQ(Stripped(std::u16string(1, c)), std::u16string(1, c));
}

// Near misses: the ideographic space U+3000 stays though the ASCII blank goes, U+2025 and U+2013
// sit next to members, and full-width quotes and ampersand stay though their ASCII forms go. A
// lone surrogate also passes through.
INSTANTIATE_TEST_SUITE_P(Listed, NotAStripMember,
                         ::testing::Values(u'?', u'？', u'\u3000', u'\t', u'\n', u'\r', u'\x01',
                                           u'\x7F', u'\0', u'\uFF21', u'\uFF41', u'\uFF5A', u'A',
                                           u'z', u'张', u'\u00A0', u'\u2025', u'\u2013', u'\u201E',
                                           u'\uFF5F', u'\uFF3E', u'\uFF3F', u'\uFF02', u'\uFF07',
                                           u'\uFF06', u'\u3003', u'\xD800'),
                         [](const auto& info) {
                             // No position is added here, so a value listed twice would give two
                             // tests the same name.
                             return "U" + std::to_string(static_cast<int>(info.param));
                         });

TEST(StripSymbols, RemovesEveryOccurrenceAndKeepsTheRestInOrder) {
    struct Case {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"", u""},
        {u"!!", u""},
        {u" 1 2 ", u""},
        {u"１２３", u""},
        {u"《》", u""},
        {u"张 三", u"张三"},
        {u"张三3", u"张三"},
        {u" 张 ", u"张"},
        {u"John Smith", u"JohnSmith"},
        {u"a!", u"a"},
        {u"《李四》……——", u"李四"},
        {u"?", u"?"},
        {u"！？", u"？"},
        {u"a?b？c", u"a?b？c"},
        {u"\u3000", u"\u3000"},
        {u"\u3000张\t", u"\u3000张\t"},
        {u"０１２３４５６７８９0123456789", u""},
    };
    for (const auto& c : cases) {
        // A UTF-16 string cannot be sent to an ordinary stream, so the length helps to find the
        // failing row.
        SCOPED_TRACE(c.in.size());
        EXPECT_EQ(Stripped(c.in), c.out);
    }
}

TEST(StripSymbols, ChangesWhatItKeepsAndOnlyThat) {
    char16_t room[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    // Adding 1 turns the char16_t into an int, hence the cast back.
    const auto mark = [](char16_t c) { return static_cast<char16_t>(c + 1); };
    char16_t* const end = StripSymbols(u"《a 1b》", room, mark);
    // Six units go in and two are kept, so the returned pointer is two past the start.
    EXPECT_EQ(end, room + 2);
    // "a" and "b" arrive as "b" and "c". The third unit is still the filler "x", which shows that
    // nothing was written past the end.
    EXPECT_EQ(std::u16string_view(room, 3), u"bcx");
}

TEST(StripSymbols, WritesWhereItIsToldAndReturnsTheEnd) {
    char16_t room[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    // The output is a bare array, so the caller must provide room for every kept unit; here that
    // is two of five.
    char16_t* const end = StripSymbols(u"《张 三》", room);
    EXPECT_EQ(end, room + 2);
    EXPECT_EQ(std::u16string_view(room, 3), u"张三x");
}

}  // namespace
}  // namespace yuanfen
