// Benchmarks of the calculation core: what one calculation costs for ordinary
// Chinese and Latin names, and for the worst case the fold still accepts, a
// letter string of 32766 letters.
#include <benchmark/benchmark.h>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "calc/command.h"
#include "calc/outcome.h"
#include "calc/pinyin.h"

namespace {

struct Pair {
    std::u16string_view boy;
    std::u16string_view girl;
};

constexpr std::array kChinesePairs{
    Pair{u"张三", u"李四"},   Pair{u"梁山伯", u"祝英台"}, Pair{u"贾宝玉", u"林黛玉"},
    Pair{u"许仙", u"白素贞"}, Pair{u"牛郎", u"织女"},     Pair{u"王小明", u"李小红"},
};

constexpr std::array kLatinPairs{
    Pair{u"TOM", u"MARY"},       Pair{u"Romeo", u"Juliet"}, Pair{u"Jack", u"Rose"},
    Pair{u"Tristan", u"Isolde"}, Pair{u"Harry", u"Sally"},  Pair{u"Orpheus", u"Eurydice"},
};

const yuanfen::PinYinTable* Table() {
    const yuanfen::PinYinTable& table = yuanfen::BuiltInPinYinTable();
    return table.complete() ? &table : nullptr;
}

// A benchmark of a name that never reaches the fold would time the wrong thing.
bool AllFold(benchmark::State& state, const yuanfen::PinYinTable& table,
             std::span<const Pair> pairs) {
    for (const Pair& pair : pairs) {
        if (!std::holds_alternative<yuanfen::Result>(
                yuanfen::Calculate(pair.boy, pair.girl, table))) {
            state.SkipWithError("a benchmark pair gives no fate index");
            return false;
        }
    }
    return true;
}

void CalculatePairs(benchmark::State& state, std::span<const Pair> pairs) {
    const auto* table = Table();
    if (table == nullptr) {
        state.SkipWithError("the syllable table failed to build");
        return;
    }
    if (!AllFold(state, *table, pairs)) return;
    std::size_t next = 0;
    for (auto _ : state) {
        const Pair& pair = pairs[next];
        next = next + 1 == pairs.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(yuanfen::Calculate(pair.boy, pair.girl, *table));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ChinesePair(benchmark::State& state) { CalculatePairs(state, kChinesePairs); }
BENCHMARK(BM_ChinesePair);

void BM_LatinPair(benchmark::State& state) { CalculatePairs(state, kLatinPairs); }
BENCHMARK(BM_LatinPair);

// 16383 + 16383 letters: one more and the fold's 16-bit bounds overflow.
void BM_LongestFold(benchmark::State& state) {
    const std::u16string boy(16383, u'A');
    const std::u16string girl(16383, u'B');
    const std::array pairs{Pair{boy, girl}};
    CalculatePairs(state, pairs);
}
BENCHMARK(BM_LongestFold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
