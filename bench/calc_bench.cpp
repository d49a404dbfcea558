// Benchmarks of the calculation core: what one calculation costs for Chinese
// and Latin names never seen twice, and for the worst case the fold still
// accepts, a letter string of 32766 letters.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/codepage.h"
#include "calc/command.h"
#include "calc/outcome.h"
#include "calc/pinyin.h"
#include "calc/syllables.h"

namespace {

// Names that never repeat, as a batch of real input has: a million pairs of
// each kind, Chinese (two or three characters each, drawn at random from the
// whole of GB2312's level 1) and Latin (three to eight random letters, in
// either case), so no cache of the core's tables is warmer than it would be
// on such input.
struct Names {
    std::vector<std::u16string> boys;
    std::vector<std::u16string> girls;
};

enum class Kind { kChinese, kLatin, kMixed };

Names MakeNames(Kind kind) {
    std::vector<char16_t> hanzi;
    for (char32_t c = 0x4E00; c <= 0x9FA5; ++c) {
        const std::int16_t code = yuanfen::CharCode(static_cast<char16_t>(c));
        if (code >= yuanfen::kFirstConvertibleCode && code <= yuanfen::kLastConvertibleCode) {
            hanzi.push_back(static_cast<char16_t>(c));
        }
    }
    std::mt19937 random(20261222 + static_cast<unsigned>(kind));
    const auto name = [&](bool chinese) {
        std::u16string n;
        const int length =
            chinese ? 2 + static_cast<int>(random() % 2) : 3 + static_cast<int>(random() % 6);
        for (int i = 0; i < length; ++i) {
            n.push_back(chinese
                            ? hanzi[random() % hanzi.size()]
                            : static_cast<char16_t>((random() % 2 ? u'a' : u'A') + random() % 26));
        }
        return n;
    };
    Names made;
    for (int i = 0; i < (1 << 20); ++i) {
        const bool chinese = kind == Kind::kChinese || (kind == Kind::kMixed && i % 2 == 0);
        made.boys.push_back(name(chinese));
        made.girls.push_back(name(chinese));
    }
    return made;
}

const Names& Distinct(Kind kind) {
    static const std::array<Names, 3> names{MakeNames(Kind::kChinese), MakeNames(Kind::kLatin),
                                            MakeNames(Kind::kMixed)};
    return names[static_cast<std::size_t>(kind)];
}

// One calculation a pair, each pair once in a million: every figure of the
// core is taken on names it has not just seen.
void CalculateDistinct(benchmark::State& state, Kind kind) {
    const Names& names = Distinct(kind);
    const yuanfen::PinYinTable& table = yuanfen::BuiltInPinYinTable();
    if (!table.complete()) {
        state.SkipWithError("the syllable table failed to build");
        return;
    }
    // A pair that never reaches the fold would time the wrong thing.
    for (std::size_t i = 0; i < 4096; ++i) {
        if (!std::holds_alternative<yuanfen::Result>(
                yuanfen::Calculate(names.boys[i], names.girls[i], table))) {
            state.SkipWithError("a benchmark pair gives no fate index");
            return;
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yuanfen::Calculate(names.boys[next], names.girls[next], table));
        next = (next + 1) & (names.boys.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ChinesePair(benchmark::State& state) { CalculateDistinct(state, Kind::kChinese); }
BENCHMARK(BM_ChinesePair);

void BM_LatinPair(benchmark::State& state) { CalculateDistinct(state, Kind::kLatin); }
BENCHMARK(BM_LatinPair);

void BM_DistinctPair(benchmark::State& state) { CalculateDistinct(state, Kind::kMixed); }
BENCHMARK(BM_DistinctPair);

// The floor under it: reading every unit of the same names and nothing more.
void BM_DistinctPairRead(benchmark::State& state) {
    const Names& names = Distinct(Kind::kMixed);
    std::size_t next = 0;
    for (auto _ : state) {
        unsigned sum = 0;
        for (const char16_t c : names.boys[next]) sum += c;
        for (const char16_t c : names.girls[next]) sum += c;
        benchmark::DoNotOptimize(sum);
        next = (next + 1) & (names.boys.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DistinctPairRead);

// 16383 + 16383 letters: one more and the fold's 16-bit bounds overflow.
void BM_LongestFold(benchmark::State& state) {
    const std::u16string boy(16383, u'A');
    const std::u16string girl(16383, u'B');
    const yuanfen::PinYinTable& table = yuanfen::BuiltInPinYinTable();
    if (!std::holds_alternative<yuanfen::Result>(yuanfen::Calculate(boy, girl, table))) {
        state.SkipWithError("the longest names give no fate index");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(yuanfen::Calculate(boy, girl, table));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LongestFold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
