#include "calc/pinyin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace yuanfen {
namespace {

TEST(Syllables, AreUniqueLowerCaseAndStrictlyAscendingFromTheLowerBound) {
    const auto all = Syllables();
    EXPECT_EQ(all.front().start, kFirstConvertibleCode);
    EXPECT_LT(all.back().start, kLastConvertibleCode);
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& s = all[i];
        EXPECT_TRUE(names.insert(s.syllable).second) << s.syllable;
        EXPECT_GE(s.syllable.size(), 1u);
        EXPECT_LE(s.syllable.size(), 6u);
        EXPECT_TRUE(std::ranges::all_of(s.syllable, [](char c) { return c >= 'a' && c <= 'z'; }))
            << s.syllable;
        if (i > 0) {
            EXPECT_LT(all[i - 1].start, s.start) << s.syllable;
        }
    }
    EXPECT_EQ(all.back().syllable, "zuo");
    EXPECT_EQ(all[kSyllableCount / 2].syllable, "mou");
}

class GetPinYinTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(InitPinYinTable(table)); }
    PinYinTable table;
};

TEST_F(GetPinYinTest, ConvertsDropsAndPassesThroughCharacters) {
    struct Case {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"", u""},
        {u"啊", u"a"},      // lower bound
        {u"座", u"zuo"},    // upper bound
        {u"张", u"zhang"},  // between two start codes
        {u"三", u"san"},    // exactly a start code
        {u"张三李四", u"zhangsanlisi"},
        {u"梁山伯祝英台", u"liangshanbozhuyingtai"},
        {u"盄", u"bao"},   // in range without being a GB2312 character
        {u"亍", u""},      // GB2312 level 2, above the range
        {u"張", u""},      // outside GB2312
        {u"\uFF21", u""},  // full-width letter
        {u"张?三", u"zhang?san"},
        {u"张？三", u"zhangsan"},  // the full-width mark is double-byte, out of range
        {u"€", u"€"},
        {u"\u0100", u"?"},  // not in the code page
        {u"😀", u"??"},      // two code units, each unencodable
        {u"\xD800", u"?"},
        {u"\t\x7F", u"\t\x7F"},
        {std::u16string(1, u'\0'), u""},
        {u"亍張", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPinYin(c.in, table), c.out);
    }
}

TEST_F(GetPinYinTest, EveryCodeInTheRangeGetsTheSyllableOfTheNearestStartBelow) {
    // Walk the whole range once, moving to the next syllable exactly at its start code.
    const auto all = Syllables();
    std::size_t at = 0;
    for (int code = kFirstConvertibleCode; code <= kLastConvertibleCode; ++code) {
        while (at + 1 < all.size() && all[at + 1].start <= code) ++at;
        const auto found = table.Lookup(static_cast<std::int16_t>(code));
        ASSERT_TRUE(found.has_value()) << code;
        ASSERT_EQ(*found, all[at].syllable) << code;
    }
}

TEST(InitPinYinTable, StopsAtARefusedEntryAndKeepsWhatWasAdded) {
    struct Case {
        std::vector<Syllable> entries;
        std::size_t kept;
    } cases[] = {
        {{{"a", -20319}, {"ai", -20317}, {"a", -20304}, {"an", -20300}}, 2},  // duplicate key
        {{{"a", -20319}, {"ai", -20319}, {"an", -20300}}, 1},                 // same start code
        {{{"a", -20319}, {"ai", -20317}, {"an", -20318}}, 2},                 // out of order
    };
    for (const auto& c : cases) {
        PinYinTable table;
        ASSERT_TRUE(table.Add("stale", -30000));
        EXPECT_FALSE(InitPinYinTable(table, c.entries));
        EXPECT_EQ(table.size(), c.kept);
        EXPECT_FALSE(table.complete());
        // The stale entry went with the old table.
        EXPECT_EQ(table.Lookup(-30000), std::nullopt);
    }
}

TEST(InitPinYinTable, BuildsTheWholeTable) {
    PinYinTable table;
    EXPECT_TRUE(InitPinYinTable(table));
    EXPECT_EQ(table.size(), kSyllableCount);
    EXPECT_TRUE(table.complete());
    EXPECT_FALSE(table.Add("zuo", 0));
}

TEST(GetPinYin, AFailedTableDropsWhatItCannotTell) {
    // Built up to "ai": 啊 (a) lies in a run whose end is known, 张 does not.
    const std::vector<Syllable> entries = {{"a", -20319}, {"ai", -20317}, {"ai", -20304}};
    PinYinTable partial;
    ASSERT_FALSE(InitPinYinTable(partial, entries));
    EXPECT_EQ(GetPinYin(u"啊张?", partial), u"a?");

    const PinYinTable absent;
    EXPECT_EQ(GetPinYin(u"张三?A", absent), u"?A");
}

}  // namespace
}  // namespace yuanfen
