#include "calc/codepage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

#include <array>
#include <memory>

namespace yuanfen {

namespace {

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

Converter OpenGbk() {
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open("windows-936-2000", &status), &ucnv_close);
    if (U_FAILURE(status)) return Converter(nullptr, &ucnv_close);
    ucnv_setFallback(conv.get(), false);
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return Converter(nullptr, &ucnv_close);
    return conv;
}

std::int16_t Encode(UConverter* conv, char16_t c) {
    if (conv == nullptr || U16_IS_SURROGATE(c)) return kUnmappedCode;
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const UChar unit = c;
    const int32_t n = ucnv_fromUChars(conv, bytes, sizeof bytes, &unit, 1, &status);
    if (U_FAILURE(status)) return kUnmappedCode;
    const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    if (n == 1) return static_cast<std::int16_t>(byte(0));
    if (n == 2) return static_cast<std::int16_t>(byte(0) * 256 + byte(1) - 65536);
    return kUnmappedCode;
}

}  // namespace

CodeTables MakeCodeTables() {
    CodeTables tables{};
    const Converter conv = OpenGbk();
    for (std::size_t c = 0; c < tables.codes.size(); ++c) {
        tables.codes[c] = Encode(conv.get(), static_cast<char16_t>(c));
    }
    for (std::size_t b = 0; b < tables.singles.size(); ++b) {
        tables.singles[b] = u'?';
        if (!conv || b == 0) continue;
        const char byte = static_cast<char>(b);
        UChar out[4];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(conv.get());
        const int32_t n = ucnv_toUChars(conv.get(), out, 4, &byte, 1, &status);
        if (U_SUCCESS(status) && n == 1) tables.singles[b] = out[0];
    }
    return tables;
}

}  // namespace yuanfen
