#include "cli/surrogates.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli/utf.h"

namespace yuanfen::cli {
namespace {

// What a JSON string literal decodes to, through the shield.
std::u16string Decode(const std::string& literal) {
    const auto parsed = nlohmann::json::parse(ShieldSurrogates(literal));
    return UnshieldSurrogates(FromUtf8(parsed.get<std::string>()).value());
}

TEST(Surrogates, EveryEscapedCodeUnitArrivesExactly) {
    struct Case {
        std::string literal;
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.literal), c.units) << c.literal;
    }
}

TEST(Surrogates, LeaveBrokenJsonBroken) {
    for (const std::string bad : {R"("\uD80")", R"(\uD800)", R"("\u12G4")", R"("abc\)"}) {
        EXPECT_FALSE(nlohmann::json::accept(ShieldSurrogates(bad))) << bad;
    }
}

}  // namespace
}  // namespace yuanfen::cli
