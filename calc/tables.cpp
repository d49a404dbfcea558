// The code page and case tables, decoded from their generated source while
// compiling, so that start-up does no work for them.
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

constexpr std::array<std::int16_t, 0x10000> DecodeCharCodes() {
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

constexpr std::array<char16_t, 160> DecodeSingleByteChars() {
    std::array<char16_t, 160> chars{};
    for (auto& c : chars) c = u'?';
    for (const SingleByteRun& run : kSingleByteRuns) {
        for (unsigned i = 0; i < run.count && run.byte + i < chars.size(); ++i) {
            chars[run.byte + i] = static_cast<char16_t>(run.unit + i);
        }
    }
    return chars;
}

constexpr std::array<char16_t, 0x10000> DecodeUppercase() {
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

// Each decoded on its own, so that no one evaluation comes near a compiler's
// limit on constant evaluation steps.
constexpr std::array<std::int16_t, 0x10000> kCharCodes = DecodeCharCodes();
constexpr std::array<char16_t, 0x10000> kUppercase = DecodeUppercase();

constexpr std::array<Unit, 0x10000> Zip() {
    std::array<Unit, 0x10000> units{};
    const char16_t* upper = kUppercase.data();
    const std::int16_t* code = kCharCodes.data();
    for (Unit& unit : units) unit = {*upper++, *code++};
    return units;
}

}  // namespace

extern constexpr std::array<Unit, 0x10000> kUnits = Zip();
extern constexpr std::array<char16_t, 160> kSingleByteChars = DecodeSingleByteChars();

}  // namespace yuanfen::tables
