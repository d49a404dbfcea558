// Fuzz target for the calculation core: any two UTF-16 names, lone surrogates
// included, must end in a well-formed outcome on the path the command line and
// the page take (no observer, no yield); watched or yielding, the calculation
// must end in the same outcome, and the fold must yield exactly as often as the
// length of its letter string says.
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
#include <optional>
#include <string>
#include <variant>

#include "box/box.h"
#include "calc/command.h"
#include "calc/fold.h"
#include "calc/observer.h"
#include "calc/outcome.h"
#include "calc/pinyin.h"
#include "harness.h"

namespace {

// Enough for a repeated Latin name to pass the fold's limit, small enough to stay fast.
constexpr std::size_t kMaxRepeatedUnits = 33000;

constexpr const char* kTarget = "calc_fuzz";

const char* KindName(const yuanfen::Outcome& outcome) {
    constexpr const char* kNames[] = {"Nothing", "MergeError", "Result"};
    return kNames[outcome.index()];
}

bool IsResult(const yuanfen::Outcome& outcome) {
    return std::holds_alternative<yuanfen::Result>(outcome);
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
    const auto box = yuanfen::BoxFor(outcome);
    if (std::holds_alternative<yuanfen::Nothing>(outcome)) {
        if (box) Fail(kTarget, "Nothing outcome has a box");
        return;
    }
    if (!box) Fail(kTarget, "%s outcome has no box", KindName(outcome));
    if (const auto* result = std::get_if<yuanfen::Result>(&outcome)) {
        if (result->index < -99 || result->index > 99) {
            Fail(kTarget, "Result index %d outside -99..99", result->index);
        }
        if (box->icon != yuanfen::BoxIcon::Information)
            Fail(kTarget, "Result box is no information");
        if (!box->text.ends_with(yuanfen::Verdict(result->index))) {
            Fail(kTarget, "Result box does not end in Verdict(%d)", result->index);
        }
    } else if (box->icon != yuanfen::BoxIcon::Warning) {
        Fail(kTarget, "MergeError box is no warning");
    }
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

// How far an observed calculation got, and with how many letters.
struct Watch : yuanfen::Observer {
    void ScriptRead(yuanfen::Script) override { folds = true; }
    void Letter(char16_t) override { ++letters; }
    void Refused(yuanfen::Refusal reason) override { refusal = reason; }
    void Ended(const yuanfen::Outcome& outcome) override {
        ++endings;
        ended = outcome;
    }
    bool folds = false;
    std::size_t letters = 0;
    int endings = 0;
    yuanfen::Outcome ended;
    std::optional<yuanfen::Refusal> refusal;
};

void Check(const Names& names) {
    const auto& table = yuanfen::BuiltInPinYinTable();

    yuanfen::Outcome plain;
    try {
        plain = yuanfen::Calculate(names.boy, names.girl, table);
    } catch (const std::exception& e) {
        Fail(kTarget, "Calculate threw: %s", e.what());
    } catch (...) {
        Fail(kTarget, "Calculate threw a non-exception");
    }
    CheckShape(plain);

    Watch watch;
    yuanfen::Outcome watched;
    try {
        watched = yuanfen::Calculate(names.boy, names.girl, table, {}, watch);
    } catch (const std::exception& e) {
        Fail(kTarget, "an observed Calculate threw: %s", e.what());
    } catch (...) {
        Fail(kTarget, "an observed Calculate threw a non-exception");
    }
    if (watched != plain) {
        Fail(kTarget, "Calculate gave %s, and %s when observed", KindName(plain),
             KindName(watched));
    }
    if (watch.endings != 1 || watch.ended != watched) {
        Fail(kTarget, "the observer saw %d endings, the last %s, for an outcome %s", watch.endings,
             KindName(watch.ended), KindName(watched));
    }

    // A second command run from inside the first yield must neither disturb
    // the outer one nor be disturbed by it. Only for unrepeated names: on the
    // long ones it would double the cost of the slowest inputs.
    const bool nest = !names.repeated;
    std::uint64_t yields = 0;
    std::uint64_t innerYields = 0;
    yuanfen::Outcome inner;
    bool ranInner = false;
    const yuanfen::Yield countInner = [&innerYields] {
        ++innerYields;
        return true;
    };
    const yuanfen::Yield count = [&] {
        if (yields++ > 0 || !nest) return true;
        inner = yuanfen::Calculate(names.boy, names.girl, table, countInner);
        ranInner = true;
        return true;
    };

    yuanfen::Outcome outcome;
    try {
        outcome = yuanfen::Calculate(names.boy, names.girl, table, count);
    } catch (const std::exception& e) {
        Fail(kTarget, "a yielding Calculate threw: %s", e.what());
    } catch (...) {
        Fail(kTarget, "a yielding Calculate threw a non-exception");
    }
    if (outcome != plain) {
        Fail(kTarget, "Calculate gave %s, and %s when yielding", KindName(plain),
             KindName(outcome));
    }
    if (ranInner && (inner != outcome || innerYields != yields)) {
        Fail(kTarget,
             "a Calculate nested in a yield gave %s after %llu yields, the outer one %s after %llu",
             KindName(inner), static_cast<unsigned long long>(innerYields), KindName(outcome),
             static_cast<unsigned long long>(yields));
    }

    if (!watch.folds) {
        if (yields != 0) {
            Fail(kTarget, "yield called %llu times before screening let the names through",
                 static_cast<unsigned long long>(yields));
        }
        if (IsResult(outcome)) Fail(kTarget, "names refused by screening ended in a Result");
        return;
    }

    const std::size_t n = watch.letters;
    if (n == 0 || n > yuanfen::kMostFolded) {
        if (!std::holds_alternative<yuanfen::MergeError>(outcome)) {
            Fail(kTarget, "%zu letters gave %s, not MergeError", n, KindName(outcome));
        }
        // Every name too long for the fold has the one reason.
        if (n > yuanfen::kMostFolded && watch.refusal != yuanfen::Refusal::TooLong) {
            Fail(kTarget, "%zu letters were refused, but not as too long", n);
        }
        return;
    }
    if (std::holds_alternative<yuanfen::Nothing>(outcome))
        Fail(kTarget, "%zu letters gave Nothing", n);
    if (yields != ExpectedYields(n)) {
        Fail(kTarget, "%zu letters gave %llu yields, not %llu (outcome %s)", n,
             static_cast<unsigned long long>(yields),
             static_cast<unsigned long long>(ExpectedYields(n)), KindName(outcome));
    }

    // A yield that says stop, wherever in the fold, ends it at once with nothing shown.
    if (nest && yields > 0) {
        const std::uint64_t stopAt = (names.boy.size() * 7919 + names.girl.size()) % yields;
        std::uint64_t asked = 0;
        const yuanfen::Outcome stopped = yuanfen::Calculate(
            names.boy, names.girl, table, [&asked, stopAt] { return asked++ != stopAt; });
        if (!std::holds_alternative<yuanfen::Nothing>(stopped) || asked != stopAt + 1) {
            Fail(kTarget, "a stop at yield %llu gave %s after %llu yields",
                 static_cast<unsigned long long>(stopAt + 1), KindName(stopped),
                 static_cast<unsigned long long>(asked));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(Decode(data, size));
    return 0;
}
