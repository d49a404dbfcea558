// Every way a --jsonl line can be read: the names it gives, or the reason it
// is bad, word for word.
#include "cli/pair_parser.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <string>
#include <variant>

namespace yuanfen::cli {
namespace {

// Table-driven check of what PairParser makes of one line: each case carries the line, the number
// it is read under, and either the two expected names or the exact reason for refusal. Good and
// Bad build the cases, two suites feed them to the one PairLine test, and an empty reason is what
// steers that test to compare names. Each table case gets a parser of its own, so reuse of a
// parser across lines is covered apart, by the last test. Byte positions in the reasons count from
// 1 over the raw line, an opening byte order mark included.
const std::string kBom = "\xEF\xBB\xBF";
// Its layout fixes positions used further down: "TOM" takes bytes 8 to 12, "MARY" bytes 21 to 26
// and the closing brace byte 27. Whatever is appended therefore starts at byte 28, and substr(0,
// 26) is the object without its brace.
const std::string kTomMary = R"({"boy":"TOM","girl":"MARY"})";  // 27 bytes

// One row of the tables. The expected names are UTF-16 code units, so a row can ask for a lone
// surrogate, which valid UTF-8 could not spell.
struct LineCase {
    // Becomes the last part of the test's name, so it may hold only ASCII letters, digits and
    // underscores, and must be unique within its suite.
    const char* name;
    // Raw bytes, which may hold NULs or invalid UTF-8. A row with a NUL has to give the length
    // itself or append the NUL as a counted string, since a plain literal would end there.
    std::string line;
    std::string reason;  // empty for a good line
    std::u16string boy = {};
    std::u16string girl = {};
    std::size_t number = 2;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. Without it a failure would print the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Leaves the reason empty, which is what marks the row as good.
LineCase Good(const char* name, std::string line, std::u16string boy, std::u16string girl,
              std::size_t number = 2) {
    return {name, std::move(line), "", std::move(boy), std::move(girl), number};
}

// The reason must not be empty, or the test would take the row for a good one and compare names.
LineCase Bad(const char* name, std::string line, std::string reason, std::size_t number = 2) {
    return {name, std::move(line), std::move(reason), {}, {}, number};
}

// Adds depth levels of arrays around inside, which may add one more. Inside an object,
// Nested(1022, "{}") reaches 1 + 1022 + 1 = 1024 levels, the deepest accepted; Nested(1023, "{}")
// reaches 1025 and is refused.
std::string Nested(int depth, const std::string& inside) {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

class PairLine : public testing::TestWithParam<LineCase> {};

TEST_P(PairLine, GivesTheNamesOrSaysWhatIsWrong) {
    const LineCase& c = GetParam();
    PairParser parser;
    // simdjson may read a little past the end of its input, so the line is copied into a buffer
    // with that padding. The length comes from the string, so NUL bytes stay part of the line.
    const simdjson::padded_string padded(c.line);
    const auto read = parser.Read(padded, c.number);
    if (c.reason.empty()) {
        const auto* names = std::get_if<Names>(&read);
        // The message is evaluated only on failure, when the variant does hold a reason; with
        // names in it, std::get would throw. ASSERT leaves the test at once, so names is not null
        // below.
        ASSERT_NE(names, nullptr) << std::get<std::string_view>(read);
        EXPECT_EQ(names->boy, c.boy);
        EXPECT_EQ(names->girl, c.girl);
    } else {
        const auto* reason = std::get_if<std::string_view>(&read);
        ASSERT_NE(reason, nullptr) << "read as names";
        // Compares the whole text, so rewording a message or shifting a byte position by one fails
        // here.
        EXPECT_EQ(*reason, c.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    GoodLines, PairLine,
    testing::Values(
        Good("plain", kTomMary, u"TOM", u"MARY"),
        Good("chinese", R"({"boy":"张三","girl":"李四"})", u"张三", u"李四"),
        Good("fields_in_any_order_among_others",
             R"({"girl":"MARY","n":-1.5e3,"boy":"TOM","x":[1,{"a":null,"b":true,"c":false}]})",
             u"TOM", u"MARY"),
        Good("blanks_everywhere", " \t{ \"boy\" : \"TOM\" ,\r\"girl\":\"MARY\" } \t\r", u"TOM",
             u"MARY"),
        Good("last_of_a_repeated_name_counts", R"({"boy":7,"boy":"TOM","girl":"MARY"})", u"TOM",
             u"MARY"),
        Good("names_spelt_with_escapes", R"({"b\u006fy":"TOM","gir\u006C":"MARY"})", u"TOM",
             u"MARY"),
        Good("lone_surrogates", R"({"boy":"\u554a\uD800","girl":"\uDC00"})", u"\x554A\xD800",
             u"\xDC00"),
        Good("low_before_high", R"({"boy":"\uDC00\uD800","girl":"\uD83D\uDE00"})", u"\xDC00\xD800",
             u"\xD83D\xDE00"),
        Good("escapes_and_nul", R"({"boy":"T\"\\\/\b\f\n\r\t","girl":"\u0000D800"})",
             u"T\"\\/\b\f\n\r\t", std::u16string(u"\0D800", 5)),
        Good("empty_names", R"({"boy":"","girl":""})", u"", u""),
        Good("a_byte_order_mark_inside_a_name", "{\"boy\":\"" + kBom + "TOM\",\"girl\":\"MARY\"}",
             u"\xFEFFTOM", u"MARY"),
        Good("byte_order_mark_opening_the_input", kBom + kTomMary, u"TOM", u"MARY", 1),
        Good(
            "numbers_json_allows",
            R"({"boy":"A","girl":"B","n":[18446744073709551616,-9223372036854775809,1e-400,-0,1E+5,0.5,)"
            R"(0.00000000000000000000000000000000000000000000000000000000000000000000000000001,)"
            R"(1e-9999999999999999999,0e0000000000000000001]})",
            u"A", u"B"),
        // The object is the first level, "x" the second, the innermost {} the 1024th.
        Good("nested_to_the_limit", R"({"boy":"TOM","girl":"MARY","x":)" + Nested(1022, "{}") + "}",
             u"TOM", u"MARY"),
        Good("other_objects_hold_other_names", R"({"x":{"boy":7},"boy":"TOM","girl":"MARY"})",
             u"TOM", u"MARY")),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Many rows hold two faults and so fix which one is told. Bad UTF-8 wins over broken JSON and over
// deep nesting; an unclosed array wins over deep nesting; a faulty boy is told before a faulty
// girl, whatever their order in the line. Positions point at the start of the faulty token: in
// bad_literal_nested_deep 26 bytes precede the 1000 brackets, so "tru" starts at byte 1027.
INSTANTIATE_TEST_SUITE_P(
    BadLines, PairLine,
    testing::Values(
        Bad("empty", "", "empty line"), Bad("blanks", " \t \r", "empty line"),
        Bad("only_the_opening_byte_order_mark", kBom, "empty line", 1),
        Bad("byte_order_mark_on_a_later_line", kBom + kTomMary,
            "not valid JSON (a byte order mark at byte 1)"),
        Bad("second_byte_order_mark_opening_the_input", kBom + kBom + kTomMary,
            "not valid JSON (a byte order mark at byte 4)", 1),
        Bad("byte_order_mark_after_a_blank", " " + kBom + kTomMary, "not valid JSON (at byte 2)"),
        // Characters whose UTF-8 opens as the mark's does, EF, and are not it.
        Bad("fullwidth_mark_opening_the_input", "\xEF\xBC\x81" + kTomMary,
            "not valid JSON (at byte 1)", 1),
        Bad("fullwidth_mark_opening_a_later_line", "\xEF\xBC\x81" + kTomMary,
            "not valid JSON (at byte 1)"),
        Bad("the_character_before_the_mark_opening_the_input", "\xEF\xBB\xBE" + kTomMary,
            "not valid JSON (at byte 1)", 1),
        Bad("two_bytes_of_the_mark_opening_the_input", "\xEF\xBB" + kTomMary,
            "not valid UTF-8 (at byte 1)", 1),
        Bad("two_bytes_of_the_mark_opening_a_later_line", "\xEF\xBB" + kTomMary,
            "not valid UTF-8 (at byte 1)"),
        Bad("the_mark_then_a_fullwidth_mark", kBom + "\xEF\xBC\x81" + kTomMary,
            "not valid JSON (at byte 4)", 1),
        Bad("invalid_utf8_in_a_name", "{\"boy\":\"\xFF\",\"girl\":\"A\"}",
            "not valid UTF-8 (at byte 9)"),
        Bad("encoded_surrogate", "{\"boy\":\"A\",\"girl\":\"\xED\xA0\x80\"}",
            "not valid UTF-8 (at byte 20)"),
        Bad("invalid_utf8_after_the_object", kTomMary + "\xC0", "not valid UTF-8 (at byte 28)"),
        Bad("invalid_utf8_before_other_faults", "{\"boy\":\xE5\xBC", "not valid UTF-8 (at byte 8)"),
        Bad("nul_inside_a_name", std::string("{\"boy\":\"T\0M\",\"girl\":\"MARY\"}", 27),
            "not valid JSON (a NUL byte at byte 10)"),
        Bad("nul_after_the_object", kTomMary + std::string(1, '\0'),
            "not valid JSON (a NUL byte at byte 28)"),
        Bad("nul_then_garbage_after_the_object", kTomMary + std::string(1, '\0') + " x {{",
            "not valid JSON (a NUL byte at byte 28)"),
        Bad("control_character_in_a_name", "{\"boy\":\"T\x01M\",\"girl\":\"MARY\"}",
            "not valid JSON (a control character at byte 10)"),
        Bad("control_character_before_the_object", "\x1F" + kTomMary,
            "not valid JSON (a control character at byte 1)"),
        Bad("tab_in_a_name", "{\"boy\":\"T\tM\",\"girl\":\"MARY\"}",
            "not valid JSON (a tab or CR inside a string)"),
        Bad("cr_in_a_name", "{\"boy\":\"T\rM\",\"girl\":\"MARY\"}",
            "not valid JSON (a tab or CR inside a string)"),
        Bad("string_not_closed", R"({"boy":"TOM","girl":"MA)",
            "not valid JSON (a string is not closed)"),
        Bad("object_not_closed", R"({"boy":"TOM","girl":"MARY")",
            "not valid JSON (the object is not closed, or something follows it)"),
        Bad("garbage_after_the_object", kTomMary + " x",
            "not valid JSON (the object is not closed, or something follows it)"),
        Bad("array_not_closed", "[1,2",
            "not valid JSON (the array is not closed, or something follows it)"),
        Bad("bad_escape_in_a_name", R"({"boy":"T\qM","girl":"MARY"})",
            "not valid JSON (a bad escape at byte 10)"),
        Bad("bad_escape_in_a_key", R"({"b\oy":"TOM","girl":"MARY"})",
            "not valid JSON (a bad escape at byte 4)"),
        Bad("short_unit_escape", R"({"boy":"\u12","girl":"MARY"})",
            "not valid JSON (a bad escape at byte 9)"),
        Bad("bad_escape_deep_inside", R"({"boy":"A","girl":"B","x":["\x"]})",
            "not valid JSON (a bad escape at byte 29)"),
        Bad("number_out_of_range", R"({"boy":"TOM","girl":1e400})",
            "not valid JSON (a bad number at byte 21)"),
        Bad("negative_number_out_of_range", R"({"boy":"TOM","girl":"MARY","n":-1e400})",
            "not valid JSON (a bad number at byte 32)"),
        Bad("number_with_a_leading_zero", R"({"boy":"A","girl":"B","n":01})",
            "not valid JSON (a bad number at byte 27)"),
        Bad("number_out_of_range_alone", "1e400", "not valid JSON (a bad number at byte 1)"),
        Bad("exponent_of_twenty_digits", R"({"boy":"A","girl":"B","n":1e-00000000000000000001})",
            "not valid JSON (a bad number at byte 27)"),
        Bad("not_json", "not json", "not valid JSON (at byte 1)"),
        Bad("colon_missing", R"({"boy" "TOM"})", "not valid JSON (at byte 8)"),
        Bad("comma_before_the_end", R"({"boy":"TOM",})", "not valid JSON (at byte 14)"),
        Bad("a_second_object", kTomMary + "{}", "not valid JSON (at byte 28)"),
        Bad("bad_literal_deep_inside", R"({"a":[1,{"b":tru}]})", "not valid JSON (at byte 14)"),
        Bad("bad_literal_nested_deep", R"({"boy":"A","girl":"B","x":)" + Nested(1000, "tru") + "}",
            "not valid JSON (at byte 1027)"),
        Bad("nested_past_the_limit",
            R"({"boy":"TOM","girl":"MARY","x":)" + Nested(1023, "{}") + "}",
            "nested deeper than 1024 levels"),
        Bad("nested_past_the_limit_in_a_name", R"({"boy":)" + Nested(1024, "") + R"(,"girl":"B"})",
            "nested deeper than 1024 levels"),
        Bad("nested_past_the_limit_and_not_closed", std::string(3000, '['),
            "not valid JSON (the array is not closed, or something follows it)"),
        Bad("nested_past_the_limit_after_bad_utf8", "\xFF" + Nested(2000, ""),
            "not valid UTF-8 (at byte 1)"),
        Bad("ends_inside_the_object", R"({"boy":"TOM","girl":{"a":1})",
            "not valid JSON (the line ends early)"),
        Bad("bad_array", "[1,tru]", "not valid JSON (at byte 4)"),
        Bad("array", "[1,2]", "not a JSON object"), Bad("string", R"("TOM")", "not a JSON object"),
        Bad("number", "7", "not a JSON object"), Bad("null", "null", "not a JSON object"),
        Bad("array_nested_to_the_limit", Nested(1024, ""), "not a JSON object"),
        Bad("array_nested_far_past_the_limit", Nested(100000, ""),
            "nested deeper than 1024 levels"),
        Bad("no_fields", "{}", "missing field \"boy\""),
        Bad("girl_missing", R"({"boy":"TOM"})", "missing field \"girl\""),
        Bad("boy_missing", R"({"girl":"MARY","Boy":"TOM","boy ":"TOM"})", "missing field \"boy\""),
        Bad("boy_only_in_another_object", R"({"x":{"boy":"TOM"},"girl":"MARY"})",
            "missing field \"boy\""),
        Bad("girl_a_number", R"({"boy":"TOM","girl":7})", "field \"girl\" is not a string"),
        Bad("boy_told_first", R"({"girl":7,"boy":null})", "field \"boy\" is not a string"),
        Bad("boy_an_array", R"({"boy":["TOM"],"girl":"MARY"})", "field \"boy\" is not a string"),
        Bad("girl_an_object", R"({"boy":"TOM","girl":{"a":"MARY"}})",
            "field \"girl\" is not a string"),
        Bad("last_of_a_repeated_name_counts", kTomMary.substr(0, 26) + R"(,"boy":false})",
            "field \"boy\" is not a string")),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(PairParser, ALineDoesNotCarryOverToTheNext) {
    // A name missing from a line is missing, whatever the line before held.
    PairParser parser;
    const simdjson::padded_string first(kTomMary), second(std::string(R"({"girl":"ROSE"})"));
    // Has to succeed first, so that the parser has really seen a boy that could leak into the next
    // line.
    ASSERT_TRUE(std::holds_alternative<Names>(parser.Read(first, 1)));
    // This line gives only a girl. A parser that kept TOM from the line before would return names
    // here instead of a reason.
    const auto read = parser.Read(second, 2);
    ASSERT_TRUE(std::holds_alternative<std::string_view>(read));
    EXPECT_EQ(std::get<std::string_view>(read), "missing field \"boy\"");
    // A refused line must not spoil the parser either: the first line reads as before, and its
    // girl is MARY again, not the ROSE of the line between.
    const auto again = parser.Read(first, 3);
    ASSERT_TRUE(std::holds_alternative<Names>(again));
    EXPECT_EQ(std::get<Names>(again).girl, u"MARY");
}

}  // namespace
}  // namespace yuanfen::cli
