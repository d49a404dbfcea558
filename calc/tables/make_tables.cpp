// Writes the core's code page 936 and case tables as C++ source, from ICU.
// The core reads that source and calls no ICU function, so it builds with any
// C++20 compiler; ICU stays the truth, since tests compare the tables with it
// and a rerun of this program with the copy in the tree.
//
// The case mapping is Unicode 15.0's: characters a later ICU knows and 15.0
// does not are left unmapped, so that a newer ICU on the build machine leaves
// every answer of the program as it was. The code page has not changed in ICU
// for many years; if it ever does, the comparison says so.
//
// Usage: make_tables OUTPUT
#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr UVersionInfo kCaseVersion = {15, 0, 0, 0};

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "make_tables: %s\n", what.c_str());
    std::exit(1);
}

Converter OpenGbk() {
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open("windows-936-2000", &status), &ucnv_close);
    if (U_FAILURE(status)) Die(std::string("cannot open windows-936-2000: ") + u_errorName(status));
    // Only characters the code page really holds get a code; no best fit.
    ucnv_setFallback(conv.get(), false);
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    if (U_FAILURE(status)) Die("cannot set the converter's callback");
    return conv;
}

// The bytes one code unit encodes to; empty when it has none. ICU writes
// nothing for an unmappable default-ignorable character, which counts as none.
std::string Encode(UConverter* conv, char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return {};
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const UChar in = unit;
    const int32_t n = ucnv_fromUChars(conv, bytes, sizeof bytes, &in, 1, &status);
    if (U_FAILURE(status) || n <= 0) return {};
    return std::string(bytes, static_cast<std::size_t>(n));
}

bool Newer(UChar32 c) {
    UVersionInfo age;
    u_charAge(c, age);
    return std::memcmp(age, kCaseVersion, sizeof age) > 0;
}

std::string Hex(unsigned value, int digits) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << std::setw(digits) << std::setfill('0') << value;
    return text.str();
}

struct SingleRun {
    unsigned unit, byte, count;
};

struct CaseRun {
    unsigned first, count, stride;
    int difference;
};

// Runs of code units that map, each to the unit difference away, every stride units.
std::vector<CaseRun> CaseRuns() {
    std::vector<std::pair<unsigned, int>> mapped;  // unit, difference to its uppercase
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const UChar32 upper = u_toupper(static_cast<UChar32>(c));
        if (upper == static_cast<UChar32>(c) || upper > 0xFFFF) continue;
        if (Newer(static_cast<UChar32>(c)) || Newer(upper)) continue;
        mapped.emplace_back(c, upper - static_cast<int>(c));
    }
    std::vector<CaseRun> runs;
    for (std::size_t i = 0; i < mapped.size();) {
        const auto [first, difference] = mapped[i];
        unsigned stride = 1;
        std::size_t j = i + 1;
        if (j < mapped.size() && mapped[j].second == difference) {
            stride = mapped[j].first - first;
            if (stride > 2) stride = 1;
        }
        std::size_t end = i + 1;
        while (end < mapped.size() && mapped[end].second == difference &&
               mapped[end].first == mapped[end - 1].first + stride) {
            ++end;
        }
        runs.push_back(
            {first, static_cast<unsigned>(end - i), end - i > 1 ? stride : 1, difference});
        i = end;
    }
    return runs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_tables OUTPUT\n", stderr);
        return 2;
    }
    const Converter conv = OpenGbk();

    // Every double-byte code, in code order, with the unit it stands for.
    std::array<std::optional<char16_t>, 0x10000> unitOf{};
    std::vector<SingleRun> singles;
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const std::string bytes = Encode(conv.get(), static_cast<char16_t>(c));
        if (bytes.size() == 1) {
            const auto byte = static_cast<unsigned char>(bytes[0]);
            if (!singles.empty() && singles.back().unit + singles.back().count == c &&
                singles.back().byte + singles.back().count == byte) {
                ++singles.back().count;
            } else {
                singles.push_back({c, byte, 1});
            }
        } else if (bytes.size() == 2) {
            const unsigned code =
                static_cast<unsigned char>(bytes[0]) * 256u + static_cast<unsigned char>(bytes[1]);
            if (unitOf[code]) Die("two units share one code");
            unitOf[code] = static_cast<char16_t>(c);
        } else if (!bytes.empty()) {
            Die("a unit with more than two bytes");
        }
    }

    std::ostringstream out;
    out << "// Made by calc/tables/make_tables.cpp from ICU's \"windows-936-2000\" converter\n"
           "// (fallbacks off) and its simple uppercase mapping (Unicode 15.0); do not edit.\n"
           "// Remake it with: cmake --build build --target yuanfen_remake_tables\n\n";

    out << "// The units with a one-byte code: {first unit, its byte, how many in a row}.\n"
           "inline constexpr SingleByteRun kSingleByteRuns[] = {\n";
    for (const SingleRun& run : singles) {
        out << "    {" << Hex(run.unit, 4) << ", " << Hex(run.byte, 2) << ", " << run.count
            << "},\n";
    }
    out << "};\n\n";

    // Lead bytes 81-FE, trail bytes 40-7E and 80-FE.
    std::vector<int> steps;
    unsigned previous = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const auto unit = unitOf[lead * 256 + trail];
            if (!unit) Die("a double-byte code without a unit");
            // The difference modulo 65536, as a signed 16-bit value.
            int step = static_cast<int>((*unit - previous) & 0xFFFF);
            if (step >= 0x8000) step -= 0x10000;
            steps.push_back(step);
            previous = *unit;
        }
    }
    out << "// Every double-byte code from 81 40 to FE FE in code order (trail bytes 40-7E,\n"
           "// 80-FE), each as the step from the unit of the code before it (from 0 for\n"
           "// the first) to its own unit, modulo 65536.\n"
           "inline constexpr std::int16_t kDoubleByteSteps[] = {\n";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        out << (i % 12 == 0 ? "    " : " ") << steps[i] << ",";
        if (i % 12 == 11 || i + 1 == steps.size()) out << "\n";
    }
    out << "};\n\n";

    out << "// Units that uppercase to another: {first unit, how many, every how many\n"
           "// units, the difference to the uppercase}.\n"
           "inline constexpr CaseRun kCaseRuns[] = {\n";
    for (const CaseRun& run : CaseRuns()) {
        out << "    {" << Hex(run.first, 4) << ", " << run.count << ", " << run.stride << ", "
            << run.difference << "},\n";
    }
    out << "};\n";

    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    file.close();
    if (!file) Die(std::string("cannot write ") + argv[1]);
    return 0;
}
