// The code page and case tables, decoded from their generated source while
// compiling, so that start-up does no work for them. A web page is the
// exception: what it downloads counts there, and the runs it is made of are a
// fifth of the decoded tables, so it decodes them once as its module starts.
#include "calc/tables.h"

#include <array>
#include <cstdint>

#include "calc/codepage.h"

namespace yuanfen::tables {

namespace {

struct SingleByteRun {
    char16_t unit;
    unsigned char byte;
    unsigned count;
};

struct CaseRun {
    char16_t first;
    unsigned count;
    unsigned stride;
    int difference;
};

#include "tables/cp936_case.inc"

#if YUANFEN_TABLES_AT_START
#define YUANFEN_DECODE
#else
#define YUANFEN_DECODE constexpr
#endif

YUANFEN_DECODE std::array<std::int16_t, 0x10000> DecodeCharCodes() {
    std::array<std::int16_t, 0x10000> codes{};
    for (auto& code : codes) code = kUnmappedCode;
    for (const SingleByteRun& run : kSingleByteRuns) {
        for (unsigned i = 0; i < run.count; ++i) {
            codes[run.unit + i] = static_cast<std::int16_t>(run.byte + i);
        }
    }
    unsigned unit = 0;
    int code = 0x8140;
    for (const std::int16_t step : kDoubleByteSteps) {
        unit = (unit + static_cast<unsigned>(step)) & 0xFFFF;
        codes[unit] = static_cast<std::int16_t>(code - 0x10000);
        // Trail bytes skip 7F, and after FE the next lead byte starts at 40.
        ++code;
        if ((code & 0xFF) == 0x7F) ++code;
        if ((code & 0xFF) == 0xFF) code += 0x41;
    }
    return codes;
}

YUANFEN_DECODE std::array<char16_t, 160> DecodeSingleByteChars() {
    std::array<char16_t, 160> chars{};
    for (auto& c : chars) c = u'?';
    for (const SingleByteRun& run : kSingleByteRuns) {
        for (unsigned i = 0; i < run.count && run.byte + i < chars.size(); ++i) {
            chars[run.byte + i] = static_cast<char16_t>(run.unit + i);
        }
    }
    return chars;
}

YUANFEN_DECODE std::array<char16_t, 0x10000> DecodeUppercase() {
    std::array<char16_t, 0x10000> upper{};
    for (unsigned c = 0; c < upper.size(); ++c) upper[c] = static_cast<char16_t>(c);
    for (const CaseRun& run : kCaseRuns) {
        for (unsigned i = 0; i < run.count; ++i) {
            const unsigned c = run.first + i * run.stride;
            upper[c] = static_cast<char16_t>(static_cast<int>(c) + run.difference);
        }
    }
    return upper;
}

YUANFEN_DECODE std::array<Unit, 0x10000> Zip(const std::array<char16_t, 0x10000>& uppercase,
                                             const std::array<std::int16_t, 0x10000>& codes) {
    std::array<Unit, 0x10000> units{};
    const char16_t* upper = uppercase.data();
    const std::int16_t* code = codes.data();
    for (Unit& unit : units) unit = {*upper++, *code++};
    return units;
}

// Each decoded on its own, so that no one evaluation comes near a compiler's
// limit on constant evaluation steps; and each straight into its place, since
// a web page's stack is far too small to hold one as it is made.
YUANFEN_DECODE const std::array<std::int16_t, 0x10000> kCharCodes = DecodeCharCodes();
YUANFEN_DECODE const std::array<char16_t, 0x10000> kUppercase = DecodeUppercase();

}  // namespace

extern YUANFEN_DECODE const std::array<Unit, 0x10000> kUnits = Zip(kUppercase, kCharCodes);
extern YUANFEN_DECODE const std::array<char16_t, 160> kSingleByteChars = DecodeSingleByteChars();

}  // namespace yuanfen::tables
