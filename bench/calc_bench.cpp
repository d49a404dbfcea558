// Benchmarks of the calculation core: what one calculation costs for ordinary
// Chinese and Latin names, and for the worst case the fold still accepts, a
// letter string of 32766 letters.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <span>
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

// Names that never repeat, as a batch of real input has: a million pairs,
// half Chinese (two or three GB2312 level-1 characters each, drawn at
// random), half Latin (three to eight random letters), so no cache of the
// core's tables is warmer than it would be on such input.
struct DistinctPairs {
    std::vector<std::u16string> boys;
    std::vector<std::u16string> girls;
};

const DistinctPairs& Distinct() {
    static const DistinctPairs pairs = [] {
        std::vector<char16_t> hanzi;
        for (char32_t c = 0x4E00; c <= 0x9FA5; ++c) {
            const std::int16_t code = yuanfen::CharCode(static_cast<char16_t>(c));
            if (code >= yuanfen::kFirstConvertibleCode && code <= yuanfen::kLastConvertibleCode) {
                hanzi.push_back(static_cast<char16_t>(c));
            }
        }
        std::mt19937 random(20261222);
        const auto name = [&](bool chinese) {
            std::u16string n;
            const int length =
                chinese ? 2 + static_cast<int>(random() % 2) : 3 + static_cast<int>(random() % 6);
            for (int i = 0; i < length; ++i) {
                n.push_back(chinese ? hanzi[random() % hanzi.size()]
                                    : static_cast<char16_t>(u'a' + random() % 26));
            }
            return n;
        };
        DistinctPairs made;
        for (int i = 0; i < (1 << 20); ++i) {
            made.boys.push_back(name(i % 2 == 0));
            made.girls.push_back(name(i % 2 == 0));
        }
        return made;
    }();
    return pairs;
}

void BM_DistinctPair(benchmark::State& state) {
    const DistinctPairs& pairs = Distinct();
    const yuanfen::PinYinTable& table = yuanfen::BuiltInPinYinTable();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yuanfen::Calculate(pairs.boys[next], pairs.girls[next], table));
        next = (next + 1) & (pairs.boys.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DistinctPair);

// The floor under it: reading every unit of the same names and nothing more.
void BM_DistinctPairRead(benchmark::State& state) {
    const DistinctPairs& pairs = Distinct();
    std::size_t next = 0;
    for (auto _ : state) {
        unsigned sum = 0;
        for (const char16_t c : pairs.boys[next]) sum += c;
        for (const char16_t c : pairs.girls[next]) sum += c;
        benchmark::DoNotOptimize(sum);
        next = (next + 1) & (pairs.boys.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DistinctPairRead);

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
