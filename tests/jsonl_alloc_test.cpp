// How often the --jsonl batch goes to the heap for a good line once it has
// seen a few, counted by replacing the global operator new for this test
// program alone.
#include <gtest/gtest.h>
#include <simdjson.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "calc/pinyin.h"
#include "cli/jsonl.h"
#include "support/counting_new.h"

namespace yuanfen::cli {
namespace {

struct Line {
    const char* what;
    std::string json;
};

const Line kGoodLines[] = {
    {"Chinese pair", R"({"boy":"梁山伯","girl":"祝英台"})"},
    {"Latin pair", R"({"boy":"Romeo","girl":"Juliet"})"},
    {"merge error", R"({"boy":"张三","girl":"MARY"})"},
    {"nothing shown", R"({"boy":"!!","girl":"MARY"})"},
    {"escapes", R"({"boy":"\u5f20\u4e09","girl":"\u674e\u56db"})"},
    {"lone surrogate", R"({"boy":"\u554a\uD800","girl":"\u554A"})"},
    {"blanks and more fields",
     "{ \"note\" : [1, {\"a\": null}], \"girl\":\"MARY\" ,\"boy\":\"TOM\" }\r"},
    {"names spelt with escapes", R"({"b\u006fy":"TOM","gir\u006c":"MARY"})"},
    {"longer than the parser was first made for",
     R"({"boy":"TOM","girl":"MARY","note":")" + std::string(10000, 'x') + "\"}"},
};

TEST(JsonlAllocations, NoneForAGoodLineOnceWarm) {
    LineHandler handler(BuiltInPinYinTable());
    std::vector<simdjson::padded_string> padded;
    for (const auto& line : kGoodLines) padded.emplace_back(line.json);
    std::size_t number = 1;
    for (std::size_t i = 0; i < padded.size(); ++i) {
        EXPECT_TRUE(handler.Handle(padded[i], number++).ok) << kGoodLines[i].what;
    }
    for (std::size_t i = 0; i < padded.size(); ++i) {
        SCOPED_TRACE(kGoodLines[i].what);
        const long before = heap::Allocations();
        const LineResult result = handler.Handle(padded[i], number++);
        const long after = heap::Allocations();
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(after - before, 0);
    }
}

// Allocations of a whole run over the good lines, repeated times.
long RunAllocations(int repeated) {
    std::string input;
    for (int i = 0; i < repeated; ++i) {
        for (const auto& line : kGoodLines) input += line.json + "\n";
    }
    const int in = memfd_create("jsonl-alloc-in", 0);
    const int out = memfd_create("jsonl-alloc-out", 0);
    EXPECT_EQ(::write(in, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::lseek(in, 0, SEEK_SET);
    const long before = heap::Allocations();
    const JsonlEnd end = RunJsonl(in, out, BuiltInPinYinTable());
    const long after = heap::Allocations();
    EXPECT_TRUE(end.allGood);
    EXPECT_TRUE(end.failures.empty());
    ::close(in);
    ::close(out);
    return after - before;
}

TEST(JsonlAllocations, ARunCostsTheSameForTenTimesTheLines) {
    // The first run also fills what the process keeps for good (the core's
    // tables); the runs compared then read and write over many blocks, so
    // the reuse of those is counted too.
    RunAllocations(1);
    EXPECT_EQ(RunAllocations(2000), RunAllocations(20000));
}

}  // namespace
}  // namespace yuanfen::cli
