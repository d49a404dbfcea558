#include "calc/pinyin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace yuanfen {
namespace {

// The pinyin of text as GetPinYin passes it on, each spelling in brackets.
std::u16string SpellingsOf(std::u16string_view text, const PinYinTable& table) {
    std::u16string spellings;
    GetPinYin(text, table, [&spellings](const PinYinTable::Spelling& spelling) {
        spellings.append(u"[").append(spelling.letters).append(u"]");
    });
    return spellings;
}

// The pinyin of text, letter by letter.
std::u16string PinYinOf(std::u16string_view text, const PinYinTable& table) {
    std::u16string pinyin;
    GetPinYin(text, table,
              [&pinyin](const PinYinTable::Spelling& spelling) { pinyin += spelling.letters; });
    return pinyin;
}

// The values of text's pinyin, a list for each spelling.
std::vector<std::vector<int>> ValuesOf(std::u16string_view text, const PinYinTable& table) {
    std::vector<std::vector<int>> values;
    GetPinYin(text, table, [&values](const PinYinTable::Spelling& spelling) {
        values.emplace_back(spelling.values, spelling.values + spelling.letters.size());
    });
    return values;
}

// One row of tests/data/syllable_bounds.tsv.
struct BoundRow {
    std::string code;
    std::string bytes;
    std::string character;  // UTF-8
    std::string syllable;
    std::string note;
};

void PrintTo(const BoundRow& row, std::ostream* os) {
    *os << row.code << " " << row.bytes << " " << row.character << " -> \"" << row.syllable
        << "\" (" << row.note << ")";
}

// Runs before the tests do, to make their parameters. If the file cannot be opened the list is
// just empty and no bound is tested; the count of rows checked further down is what makes that
// fail.
std::vector<BoundRow> LoadBounds() {
    std::vector<BoundRow> rows;
    std::ifstream in(YUANFEN_TEST_DATA "/syllable_bounds.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        BoundRow row;
        std::getline(fields, row.code, '\t');
        std::getline(fields, row.bytes, '\t');
        std::getline(fields, row.character, '\t');
        std::getline(fields, row.syllable, '\t');
        // No tab is given here, so the note takes the rest of the line.
        std::getline(fields, row.note);
        rows.push_back(row);
    }
    return rows;
}

// The one UTF-16 code unit of a UTF-8 character of the BMP.
std::u16string Utf16(const std::string& utf8) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    if (utf8.size() == 3) {
        // For 啊, bytes E5 95 8A, the parts are 5 << 12, 15 << 6 and 0A in hex, which make U+554A.
        return {static_cast<char16_t>((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F))};
    }
    if (utf8.size() == 2) return {static_cast<char16_t>((b(0) & 0x1F) << 6 | (b(1) & 0x3F))};
    // One byte, four bytes or none give an empty string, which the caller's check for a single
    // code unit turns into a failure.
    return {};
}

class SyllableBound : public ::testing::TestWithParam<BoundRow> {};

TEST_P(SyllableBound, GetsItsSyllable) {
    const BoundRow& row = GetParam();
    const std::u16string character = Utf16(row.character);
    ASSERT_EQ(character.size(), 1u);
    EXPECT_EQ(CharCode(character[0]), std::stoi(row.code));
    // The syllable is plain ASCII, so widening it char by char gives the same letters in UTF-16.
    EXPECT_EQ(PinYinOf(character, BuiltInPinYinTable()),
              std::u16string(row.syllable.begin(), row.syllable.end()));
}

INSTANTIATE_TEST_SUITE_P(Table, SyllableBound, ::testing::ValuesIn(LoadBounds()),
                         [](const auto& info) {
                             // The index comes first to keep names unique, since a syllable has
                             // more than one row. Index 5 with the note "first" and the syllable
                             // "an" would give 5_first_an.
                             const BoundRow& row = info.param;
                             return std::to_string(info.index) + "_" +
                                    (row.note == "first" ? "first_" : "below_") +
                                    (row.syllable.empty() ? "none" : row.syllable);
                         });

// Two rows for each of the 396 entries of the built-in table.
TEST(SyllableBounds, TheDataFileHoldsTwoRowsForEverySyllable) {
    EXPECT_EQ(LoadBounds().size(), 792u);
}

// A double-byte character in range gives its syllable and one out of range gives nothing.
// Single-byte characters pass through unchanged, except NUL, which is dropped. A code unit the
// code page lacks becomes "?", so a surrogate pair gives two.
TEST(GetPinYin, ConvertsDropsAndPassesThroughCharacters) {
    struct Case {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"", u""},
        {u"啊", u"a"},      // lower bound
        {u"座", u"zuo"},    // upper bound
        {u"张", u"zhang"},  // between two start codes
        {u"三", u"san"},    // exactly a start code
        {u"李", u"li"},
        {u"四", u"si"},
        {u"张三李四", u"zhangsanlisi"},
        {u"梁山伯祝英台", u"liangshanbozhuyingtai"},
        {u"罗密欧", u"luomiou"},
        {u"盄", u"bao"},   // in range without being a GB2312 character
        {u"亍", u""},      // GB2312 level 2, above the range
        {u"張", u""},      // outside GB2312
        {u"\uFF21", u""},  // full-width letter
        {u"张?三", u"zhang?san"},
        {u"张？三", u"zhangsan"},  // the full-width mark is double-byte, out of range
        {u"€", u"€"},
        {u"\u0100", u"?"},       // not in the code page
        {u"\U0001F600", u"??"},  // two code units, each unencodable
        {u"\xD800", u"?"},
        {u"\t\x7F", u"\t\x7F"},
        {std::u16string(1, u'\0'), u""},
        {u"亍張", u""},
        {u"é", u""},  // A8 A6: double-byte, out of range
        {u"É", u"?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.out.begin(), c.out.end()));
        EXPECT_EQ(PinYinOf(c.in, BuiltInPinYinTable()), c.out);
    }
}

// A = 1 ... Z = 26; "?" is 63 - 64, "€" 128 - 64, a tab 9 - 64.
TEST(GetPinYin, PassesEachLettersValueWithIt) {
    EXPECT_EQ(ValuesOf(u"张三", BuiltInPinYinTable()),
              (std::vector<std::vector<int>>{{26, 8, 1, 14, 7}, {19, 1, 14}}));
    EXPECT_EQ(ValuesOf(u"?€\t\u0100", BuiltInPinYinTable()),
              (std::vector<std::vector<int>>{{-1}, {64}, {-55}, {-1}}));

    // A syllable longer than a block of values, and one after it.
    const std::vector<Syllable> entries = {{"abcdefghijklmnopq", -20319}, {"zy", -20318}};
    PinYinTable table;
    EXPECT_TRUE(InitPinYinTable(table, entries));
    EXPECT_EQ(ValuesOf(u"啊阿", table),
              (std::vector<std::vector<int>>{
                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {26, 25}}));
}

TEST(PinYinTable, KeepsInsertionOrder) {
    const PinYinTable& table = BuiltInPinYinTable();
    EXPECT_EQ(table.entries().size(), 396u);
    EXPECT_TRUE(table.complete());
    EXPECT_EQ(table.mostLetters(), 6u);  // chuang, shuang, zhuang
    EXPECT_EQ(table.entries().front().syllable, "a");
    EXPECT_EQ(table.entries()[1].syllable, "ai");
    EXPECT_EQ(table.entries()[198].syllable, "mou");
    EXPECT_EQ(table.entries().back().syllable, "zuo");
}

TEST(PinYinTable, LooksCodesUpOverTheWholeRange) {
    struct Case {
        std::int16_t code;
        std::string_view syllable;  // empty: none
    } cases[] =
        {
            {-20320, ""},      {-20319, "a"},     {-20318, "a"},    {-20317, "ai"},
            {-10811, "zhang"}, {-10815, "zhang"}, {-10816, "zhan"}, {-15681, "lv"},
            {-15682, "lu"},    {-14928, "nue"},   {-14929, "nuan"}, {-10254, "zuo"},
            {-10247, "zuo"},   {-10000, "zuo"},  // beyond the range: the caller drops it
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(BuiltInPinYinTable().Lookup(c.code), c.syllable);
    }
}

TEST(PinYinTable, AddsNothingPastItsSource) {
    PinYinTable table = BuiltInPinYinTable();
    EXPECT_FALSE(table.AddNext());
    EXPECT_EQ(table.entries().size(), 396u);

    // A table made without a source has nothing to add, yet does not count as complete; looking up
    // a code in it gives an empty syllable.
    PinYinTable absent;
    EXPECT_FALSE(absent.AddNext());
    EXPECT_TRUE(absent.entries().empty());
    EXPECT_FALSE(absent.complete());
    EXPECT_EQ(absent.Lookup(-20319), "");
}

// A table over a source whose build never started: it starts where the
// source does, but knows no syllable, not even the last entry's, whose run
// has no known end.
TEST(PinYinTable, LooksNothingUpBeforeItsBuildStarts) {
    const std::vector<Syllable> source = {
        {"a", -20319}, {"ai", -20317}, {"zhang", -10815}, {"zuo", -10254}};
    const PinYinTable unbuilt(source);
    EXPECT_TRUE(unbuilt.entries().empty());
    EXPECT_FALSE(unbuilt.complete());
    for (const std::int16_t code : {-20320, -20319, -15681, -10254, -10247, -10000, 0, 255}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(unbuilt.Lookup(code), "");
    }
    EXPECT_EQ(PinYinOf(u"啊张座?", unbuilt), u"?");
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
        SCOPED_TRACE(c.kept);
        PinYinTable table = BuiltInPinYinTable();
        EXPECT_FALSE(InitPinYinTable(table, c.entries));
        EXPECT_EQ(table.entries().size(), c.kept);
        EXPECT_FALSE(table.complete());
        // The old table's entries went with it.
        EXPECT_EQ(table.Lookup(-10254), "");
        EXPECT_EQ(PinYinOf(u"座", table), u"");
    }
}

TEST(InitPinYinTable, BuildsTheWholeTable) {
    PinYinTable table;
    EXPECT_TRUE(InitPinYinTable(table));
    EXPECT_EQ(table.entries().size(), 396u);
    EXPECT_TRUE(table.complete());
}

TEST(GetPinYin, KeepsTheOrderOfLongTextsAndLongSyllables) {
    std::u16string text;
    std::u16string pinyin;
    for (int i = 0; i < 40; ++i) {
        text += u"张?三";
        pinyin += u"zhang?san";
    }
    EXPECT_EQ(PinYinOf(text, BuiltInPinYinTable()), pinyin);

    // Syllables of any length, around the longest a real one has.
    const std::vector<Syllable> entries = {
        {"abcdefghijkl", -20319}, {"abcdefg", -20318}, {"abcdefgh", -20317}, {"b", -20316}};
    PinYinTable table;
    EXPECT_TRUE(InitPinYinTable(table, entries));
    EXPECT_EQ(PinYinOf(u"啊?阿埃挨啊", table), u"abcdefghijkl?abcdefgabcdefghbabcdefghijkl");
    // One spelling a character; none for a character without pinyin.
    EXPECT_EQ(SpellingsOf(u"啊?阿亍挨", table), u"[abcdefghijkl][?][abcdefg][b]");
}

TEST(GetPinYin, AFailedTableDropsWhatItCannotTell) {
    // Built up to "ai": 啊 (a) lies in a run whose end is known, 张 does not.
    const std::vector<Syllable> entries = {{"a", -20319}, {"ai", -20317}, {"ai", -20304}};
    // The second "ai" is refused, so the table ends with the start of "ai" at -20317. That start
    // closes the run of "a", but nothing closes the run of "ai", and 张 at -10811 lies beyond it.
    PinYinTable partial;
    EXPECT_FALSE(InitPinYinTable(partial, entries));
    EXPECT_EQ(PinYinOf(u"啊张?", partial), u"a?");

    const PinYinTable absent;
    // Without any entries Chinese characters are dropped, while single-byte ones, which need no
    // table, still pass.
    EXPECT_EQ(PinYinOf(u"张三?A", absent), u"?A");
}

}  // namespace
}  // namespace yuanfen
