// The core's code page and case tables against ICU itself, for every UTF-16
// code unit: the tables are source made from ICU once, and this is where a
// wrong decoding, or a table edited by hand, shows.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calc/codepage.h"
#include "calc/upper.h"

namespace yuanfen {
namespace {

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

Converter Gbk() {
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open("windows-936-2000", &status), &ucnv_close);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    ucnv_setFallback(conv.get(), false);
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return conv;
}

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// The code ICU gives one unit: its byte, its byte pair as lead * 256 + trail
// - 65536, or 63 where it gives none.
std::int16_t IcuCode(UConverter* conv, char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return 63;
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t n = ucnv_fromUChars(conv, bytes, sizeof bytes, &unit, 1, &status);
    if (U_FAILURE(status) || n == 0) return 63;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (n == 1) return lead;
    return static_cast<std::int16_t>(lead * 256 + static_cast<unsigned char>(bytes[1]) - 65536);
}

TEST(Tables, EveryCodeIsIcus) {
    const Converter conv = Gbk();
    std::vector<std::string> wrong;
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const auto unit = static_cast<char16_t>(c);
        const std::int16_t expected = IcuCode(conv.get(), unit);
        if (CharCode(unit) != expected) {
            wrong.push_back(Hex(c) + ": " + std::to_string(CharCode(unit)) + ", ICU " +
                            std::to_string(expected));
        }
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST(Tables, EverySingleByteDecodesAsIcuDecodesIt) {
    const Converter conv = Gbk();
    for (int byte = 1; byte < 160; ++byte) {
        SCOPED_TRACE(byte);
        const char in = static_cast<char>(byte);
        UChar out[4];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(conv.get());
        const int32_t n = ucnv_toUChars(conv.get(), out, 4, &in, 1, &status);
        const char16_t expected = U_SUCCESS(status) && n == 1 ? out[0] : u'?';
        EXPECT_EQ(SingleByteChar(static_cast<std::int16_t>(byte)), expected);
    }
}

// Case pairs that a newer Unicode adds are left out of the table, so that
// the program answers the same whichever ICU it was built beside.
bool NewerThanUnicode15(UChar32 c) {
    UVersionInfo age;
    u_charAge(c, age);
    return age[0] > 15 || (age[0] == 15 && age[1] > 0);
}

TEST(Tables, EveryUppercaseIsIcusAsOfUnicode15) {
    std::vector<std::string> wrong;
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        UChar32 expected = u_toupper(static_cast<UChar32>(c));
        if (expected > 0xFFFF || NewerThanUnicode15(static_cast<UChar32>(c)) ||
            NewerThanUnicode15(expected)) {
            expected = static_cast<UChar32>(c);
        }
        const char16_t got = ToUpper(static_cast<char16_t>(c));
        if (got != expected) {
            wrong.push_back(Hex(c) + ": " + Hex(got) + ", ICU " +
                            Hex(static_cast<unsigned>(expected)));
        }
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

}  // namespace
}  // namespace yuanfen
