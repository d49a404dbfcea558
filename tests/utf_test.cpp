/*
 * Checks the conversions between UTF-8 and UTF-16 and the decoding of JSON strings, first with
 * cases written out by hand and then against two other implementations, simdjson and the C
 * library's iconv. The generated edge strings go through the validity comparison, while the walk
 * over code points goes through both directions of the conversion. The JSON cases form a
 * parameterised suite, in which each case becomes a test of its own with its own buffers. No test
 * leaves state behind for another, so they can run in any order.
 */
#include "cli/utf.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <simdjson.h>

#include <string>
#include <vector>

namespace yuanfen::cli {
namespace {

// Holds Utf8ErrorAt and FromUtf8 to one view of the same bytes: a conversion must have a value
// exactly when no error offset is reported. Empty input and an embedded NUL both count as
// well-formed.
TEST(Utf, ReadsWellFormedUtf8AndRefusesTheRest) {
    struct Case {
        const char* what;
        std::string bytes;
        // This is the offset of the first byte of the first bad sequence, not of the byte that
        // breaks it. "AB\xED\xA0\x80" gives 2, the place of 0xED, and "TOM\xE5\xBC" gives 3
        // although the input runs on to 5.
        std::size_t errorAt;   // npos where well-formed
        std::u16string units;  // empty where not well-formed
    } cases[] = {
        {"empty", "", std::string::npos, u""},
        {"ASCII", "TOM", std::string::npos, u"TOM"},
        {"a NUL", std::string("A\0B", 3), std::string::npos, std::u16string(u"A\0B", 3)},
        {"two bytes", "\xC3\xA9", std::string::npos, u"\xE9"},
        {"three bytes", "\xE5\xBC\xA0\xE4\xB8\x89", std::string::npos, u"\x5F20\x4E09"},
        {"four bytes", "\xF0\x9F\x98\x80", std::string::npos, u"\xD83D\xDE00"},
        {"the last code point", "\xF4\x8F\xBF\xBF", std::string::npos, u"\xDBFF\xDFFF"},
        {"the code points next to the surrogates", "\xED\x9F\xBF\xEE\x80\x80", std::string::npos,
         u"\xD7FF\xE000"},
        {"a long ASCII run, then two bytes", "ABCDEFGHIJKLMNOP\xC3\xA9", std::string::npos,
         u"ABCDEFGHIJKLMNOP\xE9"},
        {"a stray continuation byte", "\x80", 0, u""},
        {"an overlong NUL", "\xC0\x80", 0, u""},
        {"an overlong slash", "\xE0\x80\xAF", 0, u""},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", 0, u""},
        {"an encoded surrogate", "AB\xED\xA0\x80", 2, u""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, u""},
        {"a cut sequence at the end", "TOM\xE5\xBC", 3, u""},
        {"a cut sequence before ASCII",
         "\xE5\xBC"
         "A",
         0, u""},
        {"0xFF", "\xFF", 0, u""},
        {"a bad byte after eight ASCII bytes", "ABCDEFGH\xFF", 8, u""},
        {"a bad byte inside a long ASCII run", "ABCDEFGHIJ\x80KLMNOPQRS", 10, u""},
        {"a good sequence, then a bad one", "\xE5\xBC\xA0\xE4\xB8", 3, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8ErrorAt(c.bytes), c.errorAt);
        const auto units = FromUtf8(c.bytes);
        EXPECT_EQ(units.has_value(), c.errorAt == std::string::npos);
        // The EXPECT above does not end the test when it fails, so the optional is tested again
        // before it is read.
        if (units) {
            EXPECT_EQ(*units, c.units);
        }
    }
}

// Byte values at the edges of the ranges that decide well-formedness.
constexpr unsigned char kEdges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                    0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                    0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};

// Every string of up to four bytes drawn from the edges, one after another.
std::vector<std::string> EdgeStrings() {
    // The empty string is a case itself and also the seed from which the strings of one byte grow.
    // With 25 edge values the result holds 1 + 25 + 625 + 15,625 + 390,625 = 406,901 strings.
    std::vector<std::string> strings{""};
    for (std::size_t from = 0, length = 1; length <= 4; ++length) {
        // The vector grows inside the loop below, so its size is taken first. From "from" up to
        // "to" lie exactly the strings of length - 1 bytes, each of which gets every edge byte
        // appended once.
        const std::size_t to = strings.size();
        for (std::size_t i = from; i < to; ++i) {
            for (const unsigned char byte : kEdges) strings.push_back(strings[i] + char(byte));
        }
        // The next round starts at the strings just added. Starting at 0 again would extend the
        // shorter ones a second time and produce duplicates.
        from = to;
    }
    return strings;
}

// Uses ASSERT rather than EXPECT, so the run ends at the first disagreement instead of printing
// thousands of related ones.
TEST(Utf, AgreesWithSimdjsonOnWhatIsWellFormed) {
    for (const std::string& bytes : EdgeStrings()) {
        const bool wellFormed = simdjson::validate_utf8(bytes);
        const std::size_t errorAt = Utf8ErrorAt(bytes);
        ASSERT_EQ(errorAt == std::string::npos, wellFormed) << testing::PrintToString(bytes);
        ASSERT_EQ(FromUtf8(bytes).has_value(), wellFormed) << testing::PrintToString(bytes);
        // What comes before the first bad sequence is well-formed.
        if (!wellFormed) {
            // The first assertion has already shown that errorAt is not npos here, so substr cuts
            // off a real prefix. This catches an offset that lies too late; the exact offsets are
            // pinned by the hand-written cases above.
            ASSERT_TRUE(simdjson::validate_utf8(bytes.substr(0, errorAt)))
                << testing::PrintToString(bytes);
        }
    }
}

// code as UTF-8, by the C library's own converter.
std::string IconvUtf8(iconv_t convert, char32_t code) {
    // The code point is laid out in UTF-32LE, lowest byte first. U+1F600 becomes 00 F6 01 00. The
    // fourth byte is 0 because no code point exceeds 0x10FFFF.
    char in[4] = {char(code & 0xFF), char(code >> 8 & 0xFF), char(code >> 16 & 0xFF), 0};
    char out[8];
    char* from = in;
    char* to = out;
    std::size_t inLeft = sizeof in, outLeft = sizeof out;
    // iconv moves both pointers forward and counts both lengths down, and returns (size_t)-1 on
    // failure. The empty string then stands for that failure; U+0000 cannot be confused with it,
    // since it converts to one NUL byte.
    if (iconv(convert, &from, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) return "";
    // to now points just past the last byte written. Building the string from the two pointers
    // keeps a NUL that a C string would lose.
    return std::string(out, to);
}

TEST(Utf, ConvertsEveryCodePointAsTheCLibraryDoes) {
    // Naming the byte order matches the bytes IconvUtf8 lays out, so no byte order mark is needed
    // in the input.
    iconv_t convert = iconv_open("UTF-8", "UTF-32LE");
    ASSERT_NE(convert, reinterpret_cast<iconv_t>(-1));
    // Every code point of the first plane, and a spread of the others.
    for (char32_t code = 0; code <= 0x10FFFF; code += code < 0x10000 ? 1 : 0x3F) {
        // Surrogates are not characters and have no UTF-8 form. How the program treats lone ones
        // is tested separately below.
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        std::u16string units;
        if (code < 0x10000) {
            units.push_back(static_cast<char16_t>(code));
        } else {
            // The expected pair is worked out here, not by the code under test. For U+1F600 the
            // offset is 0xF600; its upper bits, 0x3D, give 0xD83D, and its lower ten bits, 0x200,
            // give 0xDE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        const std::string utf8 = IconvUtf8(convert, code);
        ASSERT_FALSE(utf8.empty()) << std::hex << unsigned(code);
        ASSERT_EQ(ToUtf8(units), utf8) << std::hex << unsigned(code);
        ASSERT_EQ(FromUtf8(utf8), units) << std::hex << unsigned(code);
    }
    iconv_close(convert);
}

// Each unpaired unit is replaced by itself, so a low before a high gives two replacement
// characters. In D83D D83D DE00 the first high is replaced and the second still joins the low that
// follows it.
TEST(Utf, WritesALoneSurrogateAsTheReplacementCharacter) {
    struct Case {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {u"\xD800", "\xEF\xBF\xBD"},
        {u"\xDFFF", "\xEF\xBF\xBD"},
        {u"A\xDC00\xD800"
         u"B",
         "A\xEF\xBF\xBD\xEF\xBF\xBD"
         "B"},  // low before high
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {u"\xD83D\xDE00\xDE00", "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        {u"\xDBFF", "\xEF\xBF\xBD"},
        {u"\xD800"
         u"A",
         "\xEF\xBF\xBD"
         "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(ToUtf8(c.units), c.utf8);
    }
}

struct StringCase {
    // This becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string text;      // after the opening quote
    std::size_t stopAt;    // where decoding stops
    std::u16string units;  // written before it stopped
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of StringCase.
void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class JsonString : public testing::TestWithParam<StringCase> {};

TEST_P(JsonString, DecodesItsCodeUnitsAndStopsWhereItEnds) {
    const StringCase& c = GetParam();
    // The text is followed by readable bytes, as a line's padding is: plain
    // letters, which a decoding that ran past the end would take.
    const std::string padded = c.text + std::string(8, 'x');
    // No byte of raw text or of an escape yields more than one unit, so the text's size bounds the
    // result; the overrun constant adds room beyond that.
    std::vector<char16_t> room(c.text.size() + kJsonStringOverrun, u'?');
    const JsonStringEnd end =
        DecodeJsonString(padded.data(), padded.data() + c.text.size(), room.data());
    // stop points into padded, so the difference is a byte offset. Only the first end.units units
    // of room are the result, and the rest is not compared.
    EXPECT_EQ(static_cast<std::size_t>(end.stop - padded.data()), c.stopAt);
    EXPECT_EQ(std::u16string(room.data(), end.units), c.units);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonString,
    testing::Values(
        StringCase{"plain", R"(TOM")", 3, u"TOM"}, StringCase{"empty", R"(")", 0, u""},
        StringCase{"text_after_the_quote", R"(A", "B")", 1, u"A"},
        StringCase{"raw_utf8", "\xE5\xBC\xA0\xE4\xB8\x89\"", 6, u"张三"},
        StringCase{"raw_two_and_four_bytes", "\xC3\xA9\xF0\x9F\x98\x80\"", 6, u"\xE9\xD83D\xDE00"},
        StringCase{"raw_edges_of_three_bytes", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\"",
                   12, u"\x0800\xD7FF\xE000\xFFFF"},
        // The last three-byte and the first four-byte code points, and the last of all.
        StringCase{"raw_edges_of_four_bytes", "\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"", 11,
                   u"\xFFFF\xD800\xDC00\xDBFF\xDFFF"},
        StringCase{"escaped_edges_of_four_bytes", R"(\uffff\uD800\uDC00")", 18,
                   u"\xFFFF\xD800\xDC00"},
        StringCase{"every_short_escape", R"(\"\\\/\b\f\n\r\t")", 16, u"\"\\/\b\f\n\r\t"},
        StringCase{"unit_escapes", R"(\u5f20\u4E09")", 12, u"张三"},
        StringCase{"nul_escape", R"(\u0000D800")", 10, std::u16string(u"\0D800", 5)},
        StringCase{"lone_high", R"(\uD800")", 6, u"\xD800"},
        StringCase{"lone_low", R"(\udfff")", 6, u"\xDFFF"},
        StringCase{"low_before_high", R"(a\uDC00\uD800b")", 14,
                   u"a\xDC00\xD800"
                   u"b"},
        StringCase{"a_pair", R"(\uD83D\uDE00")", 12, u"\xD83D\xDE00"},
        StringCase{"high_before_a_pair", R"(\uD83D\uD83D\uDE00")", 18, u"\xD83D\xD83D\xDE00"},
        StringCase{"high_then_a_letter", R"(\uDBFF\u0041")", 12,
                   u"\xDBFF"
                   u"A"},
        StringCase{"escaped_backslash_then_u", R"(\\uD800")", 7, u"\\uD800"},
        StringCase{"unknown_escape", R"(ab\q")", 2, u"ab"},
        StringCase{"capital_u", R"(\U0041")", 0, u""},
        StringCase{"short_unit_escape", R"(x\u12")", 1, u"x"},
        StringCase{"unit_escape_with_a_bad_digit", R"(\u12G4")", 0, u""},
        StringCase{"unit_escape_with_a_sign", R"(\u+123")", 0, u""},
        StringCase{"backslash_at_the_end", "ab\\", 2, u"ab"},
        StringCase{"unit_escape_not_closed", R"(\u0041)", 6, u"A"},
        StringCase{"not_closed", "abc", 3, u"abc"}, StringCase{"a_tab", "a\tb\"", 1, u"a"},
        StringCase{"a_nul", std::string("a\0b\"", 4), 1, u"a"},
        StringCase{"a_blank_but_no_unit_separator", " a\x1F\"", 2, u" a"},
        // Runs of plain bytes, read eight at a time, ending at every kind of stop.
        StringCase{"eight_letters", "ABCDEFGH\"", 8, u"ABCDEFGH"},
        StringCase{"seventeen_letters", "ABCDEFGHIJKLMNOPQ\"", 17, u"ABCDEFGHIJKLMNOPQ"},
        StringCase{"letters_then_an_escape", "ABCDEFGHIJ\\n\"", 12, u"ABCDEFGHIJ\n"},
        StringCase{"letters_then_a_character", "Tom\xE5\xBC\xA0\"", 6, u"Tom张"},
        StringCase{"letters_then_a_control", "ABCDEFGHIJ\x01\"", 10, u"ABCDEFGHIJ"},
        StringCase{"letters_not_closed", "ABCDEFGHIJ", 10, u"ABCDEFGHIJ"},
        StringCase{"an_escaped_backslash_among_letters", "ABCDEFG\\\\HIJ\"", 12, u"ABCDEFG\\HIJ"},
        StringCase{"a_delete_is_no_control",
                   "a\x7F"
                   "b\"",
                   3,
                   u"a\x7F"
                   u"b"},
        StringCase{"ill_formed_utf8", "a\xC0\x80\"", 1, u"a"},
        StringCase{"an_overlong_three_bytes", "\xE0\x9F\xBF\"", 0, u""},
        StringCase{"a_lone_continuation_byte", "a\x80\"", 1, u"a"},
        StringCase{"an_encoded_surrogate", "\xED\xA0\x80\"", 0, u""},
        StringCase{"a_cut_sequence_before_the_quote", "\xE5\xBC\"", 0, u""}),
    [](const testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yuanfen::cli
