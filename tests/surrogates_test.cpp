#include "cli/surrogates.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli/utf.h"

namespace yuanfen::cli {
namespace {

// What a JSON string literal decodes to, through the shield.
std::u16string Decode(const std::string& literal) {
    std::string shielded;
    ShieldSurrogates(literal, shielded);
    const auto parsed = nlohmann::json::parse(shielded);
    std::u16string units;
    // The marks are undone on UTF-16 units, since a lone surrogate has no valid UTF-8 form.
    UnshieldSurrogates(FromUtf8(parsed.get<std::string>()).value(), units);
    return units;
}

std::string Shielded(const std::string& json) {
    // Old content shows that the output is replaced, not added to.
    std::string out = "left over";
    ShieldSurrogates(json, out);
    return out;
}

TEST(Surrogates, EveryEscapedCodeUnitArrivesExactly) {
    struct Case {
        std::string literal;
        // Some literals are split in two because a hex escape takes in every hex digit after it:
        // "\xD800b" would be read as one number.
        std::u16string units;
    } cases[] = {
        {R"("plain")", u"plain"},
        {R"("\uD800")", u"\xD800"},
        {R"("\udfff")", u"\xDFFF"},
        {R"("a\uDC00\uD800b")",
         u"a\xDC00\xD800"
         u"b"},                                  // low before high: two lone units
        {R"("\uD83D\uDE00")", u"\xD83D\xDE00"},  // a real pair passes as it is
        {R"("\uD83D\uD83D\uDE00")", u"\xD83D\xD83D\xDE00"},
        {R"("\u0000")", std::u16string(1, u'\0')},
        {R"("\u0000D800")", std::u16string(1, u'\0') + u"D800"},
        {R"("\u0000\u0000")", std::u16string(2, u'\0')},
        {R"("\\uD800")", u"\\uD800"},  // an escaped backslash, then text
        {R"("\\\uD800")", u"\\\xD800"},
        {R"("\"\u5F20")", u"\"张"},
        {R"("\u00e9\u00C9")", u"éÉ"},
        {R"("\uDBFF\uDFFF")", u"\xDBFF\xDFFF"},
        {R"("\uDBFF\u0041")",
         u"\xDBFF"
         u"A"},
        {R"("\uDC00\uDC00")", u"\xDC00\xDC00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.literal), c.units) << c.literal;
    }
}

TEST(Surrogates, ShieldRewritesOnlyLoneSurrogatesAndNuls) {
    struct Case {
        std::string json;
        std::string shielded;
    } cases[] = {
        {"", ""},
        {R"({"a":"b"})", R"({"a":"b"})"},
        {R"("\uD800")", R"("\u0000D800")"},
        {R"("\udc00x")", R"("\u0000dc00x")"},
        {R"("\u0000")", R"("\u0000\u0000")"},
        {R"("\uD83D\uDE00")", R"("\uD83D\uDE00")"},
        {R"("\u5f20\uD800\uD800\uDC00")", R"("\u5f20\u0000D800\uD800\uDC00")"},
        {R"("\\uD800")", R"("\\uD800")"},
        {R"("\u-123\u+123\u 123")", R"("\u-123\u+123\u 123")"},
        {R"("\u0x12")", R"("\u0x12")"},
        {R"(\)", R"(\)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shielded(c.json), c.shielded) << c.json;
    }
}

// A mark needs four hex digits of a surrogate after the NUL. "D80" is too short, while "DFFFz"
// becomes the unit DFFF and a "z".
TEST(Surrogates, UnshieldLeavesAnUnmarkedNulAlone) {
    struct Case {
        // The rows give explicit lengths, because a string built from a pointer alone would end at
        // the first NUL.
        std::u16string text;
        std::u16string units;
    } cases[] = {
        {std::u16string(1, u'\0'), std::u16string(1, u'\0')},
        {std::u16string(u"\0D80", 4), std::u16string(u"\0D80", 4)},
        {std::u16string(u"\0D80G", 5), std::u16string(u"\0D80G", 5)},
        {std::u16string(u"\0\x5F20"
                        u"D80",
                        5),
         std::u16string(u"\0\x5F20"
                        u"D80",
                        5)},
        {std::u16string(u"\0DFFFz", 6), u"\xDFFFz"},
    };
    for (const auto& c : cases) {
        std::u16string out = u"left over";
        UnshieldSurrogates(c.text, out);
        EXPECT_EQ(out, c.units);
    }
}

TEST(Surrogates, OnlyAUnitEscapeNeedsShielding) {
    struct Case {
        std::string json;
        bool has;
    } cases[] = {
        {"", false},          {R"({"boy":"TOM"})", false}, {R"("\n\t\"")", false},
        {R"(\U0041)", false}, {R"("\u")", true},           {R"("a\u5f20")", true},
        {R"(\\u)", true},  // a cheap look: an escaped backslash counts too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasUnitEscape(c.json), c.has) << c.json;
    }
}

TEST(Surrogates, LeaveBrokenJsonBroken) {
    // Too few digits, an escape outside quotes, a digit that is not hex, and a string never
    // closed: shielding must not turn any of these into valid JSON.
    for (const std::string bad : {R"("\uD80")", R"(\uD800)", R"("\u12G4")", R"("abc\)"}) {
        EXPECT_FALSE(nlohmann::json::accept(Shielded(bad))) << bad;
    }
}

}  // namespace
}  // namespace yuanfen::cli
