#include "calc/codepage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

#include <array>
#include <memory>
#include <vector>

namespace yuanfen {

namespace {

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

// A lead byte with a trail that no code page 936 pair holds (trails start at
// 40): it marks a code unit the code page cannot encode, so that one
// conversion of many units still tells every unit's code.
constexpr char kNoCode[2] = {'\x81', '\x00'};

void MarkNoCode(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, kNoCode, 2, 0, status);
}

Converter OpenGbk() {
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open("windows-936-2000", &status), &ucnv_close);
    if (U_FAILURE(status)) return Converter(nullptr, &ucnv_close);
    ucnv_setFallback(conv.get(), false);
    ucnv_setFromUCallBack(conv.get(), &MarkNoCode, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return Converter(nullptr, &ucnv_close);
    return conv;
}

// Gives every code unit from first up to last (surrogates excluded, since
// neighbours would pair up) its code, from one conversion of the whole run.
// ICU answers tens of thousands of units at once far faster than one by one,
// which is most of the command line's start-up.
void EncodeRun(UConverter* conv, char16_t first, char16_t last, CodeTables& tables) {
    std::vector<UChar> units;
    for (char32_t c = first; c <= last; ++c) units.push_back(static_cast<UChar>(c));
    // Two bytes at the most for each unit.
    std::vector<char> bytes(units.size() * 2);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t n = ucnv_fromUChars(conv, bytes.data(), static_cast<int32_t>(bytes.size()),
                                      units.data(), static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status)) return;  // the units keep the code of "?"
    std::size_t at = 0;
    for (const UChar unit : units) {
        if (at >= static_cast<std::size_t>(n)) return;
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x81 || lead > 0xFE) {
            // One byte: ASCII, the euro sign at 80, or FF.
            tables.codes[unit] = static_cast<std::int16_t>(lead);
            at += 1;
            continue;
        }
        if (at + 1 >= static_cast<std::size_t>(n)) return;
        const auto trail = static_cast<unsigned char>(bytes[at + 1]);
        if (trail != 0) tables.codes[unit] = static_cast<std::int16_t>(lead * 256 + trail - 65536);
        at += 2;
    }
}

}  // namespace

CodeTables MakeCodeTables() {
    CodeTables tables{};
    tables.codes.fill(kUnmappedCode);
    const Converter conv = OpenGbk();
    if (conv) {
        EncodeRun(conv.get(), 0x0000, 0xD7FF, tables);
        EncodeRun(conv.get(), 0xE000, 0xFFFF, tables);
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
