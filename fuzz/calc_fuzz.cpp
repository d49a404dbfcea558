// Fuzz target for the calculation core: any two UTF-16 names, lone surrogates
// included, must end in a well-formed outcome, and the fold must yield exactly
// as often as the length of its letter string says.
//
// Input layout: a little-endian 16-bit header h, then UTF-16LE code units (an
// odd last byte is dropped). The boy's name is the first (h & 0x7FFF) % (units
// + 1) units, the girl's the rest. With bit 15 of h set, one more header byte
// repeats the boy's name up to 255 times, so that inputs of a few hundred bytes
// reach the fold's 16-bit length limit. One byte rather than two keeps most
// mutated inputs short; the long ones are slow.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <variant>

#include "calc/command.h"
#include "calc/index.h"
#include "calc/outcome.h"
#include "calc/pinyin.h"
#include "fuzz/harness.h"

namespace {

// Longest letter string the fold can take; one more overflows its 16-bit bounds.
constexpr std::size_t kLongestFold = 32766;
// Enough for a repeated Latin name to pass kLongestFold, small enough to stay fast.
constexpr std::size_t kMaxRepeatedUnits = 33000;

constexpr const char* kTarget = "calc_fuzz";

const char* KindName(yuanfen::OutcomeKind kind) {
    switch (kind) {
        case yuanfen::OutcomeKind::Nothing:
            return "Nothing";
        case yuanfen::OutcomeKind::MergeError:
            return "MergeError";
        case yuanfen::OutcomeKind::Result:
            return "Result";
    }
    return "unknown kind";
}

// The fold's yield count for n letters, worked out apart from the fold itself
// so that a miscounting fold cannot agree with it by construction.
std::uint64_t ExpectedYields(std::size_t n) {
    std::uint64_t yields = 0;
    std::uint64_t upper = n - 1;
    while (upper > 1) {
        ++yields;
        if (upper % 2 == 0) ++upper;
        yields += (upper + 1) / 2;
        upper /= 2;
    }
    return yields;
}

void CheckShape(const yuanfen::Outcome& outcome) {
    using yuanfen::OutcomeKind;
    switch (outcome.kind) {
        case OutcomeKind::Nothing:
            if (outcome.box) Fail(kTarget, "Nothing outcome carries a box");
            return;
        case OutcomeKind::MergeError:
            if (outcome.box != yuanfen::MergeErrorBox()) {
                Fail(kTarget, "MergeError box is not MergeErrorBox()");
            }
            return;
        case OutcomeKind::Result:
            if (outcome.index < -99 || outcome.index > 99) {
                Fail(kTarget, "Result index %d outside -99..99", outcome.index);
            }
            if (outcome.verdict != yuanfen::Verdict(outcome.index)) {
                Fail(kTarget, "Result verdict is not Verdict(%d)", outcome.index);
            }
            if (outcome.box != yuanfen::ResultBox(outcome.index, outcome.verdict)) {
                Fail(kTarget, "Result box is not ResultBox(%d, verdict)", outcome.index);
            }
            return;
    }
    Fail(kTarget, "outcome kind %d is none of the three", static_cast<int>(outcome.kind));
}

struct Names {
    std::u16string boy;
    std::u16string girl;
    bool repeated = false;
};

Names Decode(const std::uint8_t* data, std::size_t size) {
    Names names;
    if (size < 2) return names;
    const unsigned header = data[0] | data[1] << 8;
    std::size_t pos = 2;
    std::size_t repeat = 1;
    if (header & 0x8000) {
        if (size < 3) return names;
        repeat = data[2];
        pos = 3;
    }
    std::u16string units;
    for (; pos + 1 < size; pos += 2) {
        units.push_back(static_cast<char16_t>(data[pos] | data[pos + 1] << 8));
    }
    const std::size_t split = (header & 0x7FFF) % (units.size() + 1);
    const std::u16string boy = units.substr(0, split);
    if (!boy.empty() && boy.size() * repeat > kMaxRepeatedUnits) {
        repeat = kMaxRepeatedUnits / boy.size();
    }
    for (std::size_t i = 0; i < repeat; ++i) names.boy += boy;
    names.girl = units.substr(split);
    names.repeated = repeat > 1;
    return names;
}

void Check(const Names& names) {
    const auto& table = BuiltInTable(kTarget);

    std::variant<std::u16string, yuanfen::Outcome> letters;
    try {
        letters = yuanfen::LetterString(names.boy, names.girl, table);
    } catch (const std::exception& e) {
        Fail(kTarget, "LetterString threw: %s", e.what());
    } catch (...) {
        Fail(kTarget, "LetterString threw a non-exception");
    }

    // A second command run from inside the first yield must neither disturb
    // the outer one nor be disturbed by it. Only for unrepeated names: on the
    // long ones it would double the cost of the slowest inputs.
    const bool nest = !names.repeated;
    std::uint64_t yields = 0;
    std::uint64_t innerYields = 0;
    yuanfen::Outcome inner;
    bool ranInner = false;
    const yuanfen::Yield countInner = [&innerYields] { ++innerYields; };
    const yuanfen::Yield count = [&] {
        if (yields++ > 0 || !nest) return;
        inner = yuanfen::Calculate(names.boy, names.girl, table, countInner);
        ranInner = true;
    };

    yuanfen::Outcome outcome;
    try {
        outcome = yuanfen::Calculate(names.boy, names.girl, table, count);
    } catch (const std::exception& e) {
        Fail(kTarget, "Calculate threw: %s", e.what());
    } catch (...) {
        Fail(kTarget, "Calculate threw a non-exception");
    }

    CheckShape(outcome);
    if (ranInner && (inner != outcome || innerYields != yields)) {
        Fail(kTarget,
             "a Calculate nested in a yield gave %s after %llu yields, the outer one %s after %llu",
             KindName(inner.kind), static_cast<unsigned long long>(innerYields),
             KindName(outcome.kind), static_cast<unsigned long long>(yields));
    }

    if (const auto* early = std::get_if<yuanfen::Outcome>(&letters)) {
        if (yields != 0) {
            Fail(kTarget, "yield called %llu times before an early outcome",
                 static_cast<unsigned long long>(yields));
        }
        if (early->kind == yuanfen::OutcomeKind::Result)
            Fail(kTarget, "LetterString ended in a Result");
        if (outcome != *early) {
            Fail(kTarget, "Calculate gave %s where LetterString ended early with %s",
                 KindName(outcome.kind), KindName(early->kind));
        }
        return;
    }

    const std::size_t n = std::get<std::u16string>(letters).size();
    if (n == 0 || n > kLongestFold) {
        if (outcome.kind != yuanfen::OutcomeKind::MergeError) {
            Fail(kTarget, "%zu letters gave %s, not MergeError", n, KindName(outcome.kind));
        }
        return;
    }
    if (outcome.kind == yuanfen::OutcomeKind::Nothing) Fail(kTarget, "%zu letters gave Nothing", n);
    if (yields != ExpectedYields(n)) {
        Fail(kTarget, "%zu letters gave %llu yields, not %llu (outcome %s)", n,
             static_cast<unsigned long long>(yields),
             static_cast<unsigned long long>(ExpectedYields(n)), KindName(outcome.kind));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(Decode(data, size));
    return 0;
}
