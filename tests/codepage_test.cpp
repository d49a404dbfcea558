#include "calc/codepage.h"

#include <gtest/gtest.h>

namespace yuanfen {
namespace {

TEST(CharCode, GivesCodePage936CodesAndQuestionMarkCodeForTheRest) {
    struct Case {
        char16_t c;
        std::int16_t code;
    } cases[] = {
        {u'A', 65},          {u'?', 63},      {u'\x01', 1},    {u'\x7F', 127},  {u'€', 128},
        {u'啊', -20319},     {u'座', -10247}, {u'张', -10811}, {u'三', -14083}, {u'李', -16146},
        {u'四', -13372},     {u'盄', -20160}, {u'亍', -10079}, {u'張', -28792}, {u'\uFF21', -23615},
        {u'\u3000', -24159}, {u'\xD800', 63}, {u'\xDFFF', 63}, {u'\u0100', 63}, {u'\uFFFF', 63},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharCode(c.c), c.code) << "U+" << std::hex << int(c.c);
    }
}

TEST(CharCode, NoCharacterGetsAZeroCodeExceptNul) {
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        ASSERT_NE(CharCode(static_cast<char16_t>(c)), 0) << "U+" << std::hex << int(c);
    }
    EXPECT_EQ(CharCode(u'\0'), 0);
}

TEST(SingleByteChar, DecodesSingleBytesAndTheEuroSign) {
    EXPECT_EQ(SingleByteChar(65), u'A');
    EXPECT_EQ(SingleByteChar(63), u'?');
    EXPECT_EQ(SingleByteChar(128), u'€');
    EXPECT_EQ(SingleByteChar(9), u'\t');
}

}  // namespace
}  // namespace yuanfen
