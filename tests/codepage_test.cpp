/*
 * Checks CharCode, which turns a UTF-16 code unit into a signed 16-bit number, and SingleByteChar,
 * which turns such a number back into a character. The table rows run through one parameterized
 * test: the first set holds characters that have an encoding, the second holds units that have
 * none and must share the code of a question mark. A sweep over the whole 16-bit range then shows
 * that zero is reserved for NUL. The tests share no state and can run in any order.
 */
#include "calc/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace yuanfen {
namespace {

struct CodeRow {
    char16_t c;
    // Shown in failure messages by PrintTo and compared with nothing, so a wrong text here fails
    // no test; code has to be kept in step with it by hand.
    const char* bytes;  // as iconv -t CP936 writes them
    // Signed, so a two-byte encoding comes out negative while a single byte stays positive: B0 A1
    // is 45217 unsigned and -20319 here, but 80 is 128.
    std::int16_t code;
};

std::string Hex(char16_t c) {
    // Six characters such as U+FFFF and the ending NUL take seven bytes, so every 16-bit value
    // fits.
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CodeRow; without it a failure would show the raw bytes of the struct.
void PrintTo(const CodeRow& row, std::ostream* os) {
    *os << Hex(row.c) << " (" << row.bytes << ")";
}

// Empty because the rows need no setup; the name ties both sets of rows below to the same test
// body.
class CharCodeOf : public ::testing::TestWithParam<CodeRow> {};

// Each row by its code unit: U0041, U5F20.
std::string RowName(const ::testing::TestParamInfo<CodeRow>& info) {
    char name[8];
    // No plus sign here, unlike Hex, as googletest accepts only letters, digits and underscores in
    // a test name. Names also have to be unique within a set, so a code unit may appear once in
    // each.
    std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(info.param.c));
    return name;
}

TEST_P(CharCodeOf, IsItsCodePage936Encoding) { EXPECT_EQ(CharCode(GetParam().c), GetParam().code); }

// Bytes from iconv; a pair of bytes hi lo gives hi * 256 + lo - 65536.
INSTANTIATE_TEST_SUITE_P(Encodable, CharCodeOf,
                         ::testing::Values(CodeRow{u'\u0041', "41", 65},         // A
                                           CodeRow{u'\u007A', "7A", 122},        // z
                                           CodeRow{u'\u003F', "3F", 63},         // ?
                                           CodeRow{u'\u007E', "7E", 126},        // ~
                                           CodeRow{u'\u20AC', "80", 128},        // €
                                           CodeRow{u'\u554A', "B0 A1", -20319},  // 啊
                                           CodeRow{u'\u5EA7', "D7 F9", -10247},  // 座
                                           CodeRow{u'\u5F20', "D5 C5", -10811},  // 张
                                           CodeRow{u'\u4E09', "C8 FD", -14083},  // 三
                                           CodeRow{u'\u674E', "C0 EE", -16146},  // 李
                                           CodeRow{u'\u56DB', "CB C4", -13372},  // 四
                                           CodeRow{u'\u76C4', "B1 40", -20160},  // 盄
                                           CodeRow{u'\u4E8D', "D8 A1", -10079},  // 亍
                                           CodeRow{u'\u5F35', "8F 88", -28792},  // 張
                                           CodeRow{u'\uFF21', "A3 C1", -23615},  // Ａ
                                           CodeRow{u'\uFF41', "A3 E1", -23583},  // ａ
                                           CodeRow{u'\u3000', "A1 A1", -24159},  // 　
                                           CodeRow{u'\uFF5E', "A1 AB", -24149},  // ～
                                           CodeRow{u'\uFF01', "A3 A1", -23647},  // ！
                                           CodeRow{u'\u00B7', "A1 A4", -24156},  // ·
                                           CodeRow{u'\uFF03', "A3 A3", -23645},  // ＃
                                           CodeRow{u'\uFFE5', "A3 A4", -23644},  // ￥
                                           CodeRow{u'\u2026', "A1 AD", -24147},  // …
                                           CodeRow{u'\u2014', "A1 AA", -24150},  // —
                                           CodeRow{u'\u300A', "A1 B6", -24138},  // 《
                                           CodeRow{u'\u300B', "A1 B7", -24137},  // 》
                                           CodeRow{u'\uFF0C', "A3 AC", -23636},  // ，
                                           CodeRow{u'\u3002', "A1 A3", -24157},  // 。
                                           CodeRow{u'\uFF1F', "A3 BF", -23617},  // ？
                                           CodeRow{u'\u6881', "C1 BA", -15942},  // 梁
                                           CodeRow{u'\u5C71', "C9 BD", -13891},  // 山
                                           CodeRow{u'\u4F2F', "B2 AE", -19794},  // 伯
                                           CodeRow{u'\u795D', "D7 A3", -10333},  // 祝
                                           CodeRow{u'\u82F1', "D3 A2", -11358},  // 英
                                           CodeRow{u'\u53F0', "CC A8", -13144},  // 台
                                           CodeRow{u'\u7F57', "C2 DE", -15650},  // 罗
                                           CodeRow{u'\u5BC6', "C3 DC", -15396},  // 密
                                           CodeRow{u'\u6B27', "C5 B7", -14921},  // 欧
                                           CodeRow{u'\u4E3D', "C0 F6", -16138},  // 丽
                                           CodeRow{u'\u53F6', "D2 B6", -11594},  // 叶
                                           CodeRow{u'\u00E9', "A8 A6", -22362},  // é
                                           CodeRow{u'\u00FC', "A8 B9", -22343},  // ü
                                           CodeRow{u'\u03A9', "A6 B8", -22856},  // Ω
                                           CodeRow{u'\u044F', "A7 F1", -22543},  // я
                                           CodeRow{u'\u4E02', "81 40", -32448},  // 丂
                                           CodeRow{u'\u9FA5', "FD 9B", -613},    // 龥
                                           CodeRow{u'\u2170', "A2 A1", -23903},  // ⅰ
                                           CodeRow{u'\u2460', "A2 D9", -23847},  // ①
                                           CodeRow{u'\u3105', "A8 C5", -22331},  // ㄅ
                                           CodeRow{u'\u4E28', "D8 AD", -10067},  // 丨
                                           CodeRow{u'\u9F3E', "F7 FD", -2051},   // 鼾
                                           CodeRow{u'\u9F44', "F7 FE", -2050},   // 齄
                                           CodeRow{u'\u00A4', "A1 E8", -24088},  // ¤
                                           CodeRow{u'\u00B0', "A1 E3", -24093},  // °
                                           CodeRow{u'\u00E0', "A8 A4", -22364},  // à
                                           CodeRow{u'\u0251', "A8 BB", -22341}   // ɑ
                                           ),
                         RowName);

// Characters iconv -t CP936 refuses, and lone surrogates: all get the code of "?".
INSTANTIATE_TEST_SUITE_P(Unencodable, CharCodeOf,
                         ::testing::Values(CodeRow{u'\u00C9', "none", 63},  // É
                                           CodeRow{u'\u00DC', "none", 63},  // Ü
                                           CodeRow{u'\u00DF', "none", 63},  // ß
                                           CodeRow{u'\u0100', "none", 63},  // Ā
                                           CodeRow{u'\uFFFF', "none", 63},
                                           CodeRow{u'\xD800', "lone lead", 63},
                                           CodeRow{u'\xDBFF', "lone lead", 63},
                                           CodeRow{u'\xDC00', "lone trail", 63},
                                           CodeRow{u'\xDFFF', "lone trail", 63}),
                         RowName);

// Collects the offenders rather than asserting inside the loop, so one failure lists them all.
TEST(CharCode, OnlyNulHasTheCodeZero) {
    std::vector<std::string> zero;
    // The counter is wider than char16_t because a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would not end. It starts at 1, as NUL is checked separately below.
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (CharCode(static_cast<char16_t>(c)) == 0) zero.push_back(Hex(static_cast<char16_t>(c)));
    }
    EXPECT_EQ(zero, std::vector<std::string>{});
    EXPECT_EQ(CharCode(u'\0'), 0);
}

// The mapping is not a full inverse of CharCode: code 0 gives a question mark here although NUL
// encodes to 0, and so does -20319, although CharCode produces it for 啊. Of the cases above 127,
// 128 alone decodes, to the euro sign; 129 and 160 fall back to the question mark.
TEST(SingleByteChar, DecodesSingleBytesAndTheEuroSign) {
    struct Case {
        std::int16_t code;
        char16_t c;
    } cases[] = {
        {65, u'A'}, {63, u'?'},  {128, u'€'}, {9, u'\t'},  {1, u'\x01'},   {127, u'\x7F'},
        {97, u'a'}, {126, u'~'}, {0, u'?'},   {160, u'?'}, {-20319, u'?'}, {129, u'?'},
    };
    for (const auto& c : cases) {
        // Names the code in a failure, since all cases run under one test and EXPECT_EQ goes on to
        // the next.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SingleByteChar(c.code), c.c);
    }
}

}  // namespace
}  // namespace yuanfen
