#include "cli/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace yuanfen::cli {
namespace {

struct Read {
    LineReader::Status status;
    std::string line;
    friend bool operator==(const Read&, const Read&) = default;
};

std::vector<Read> ReadAll(std::string input, std::size_t maxBytes) {
    std::unique_ptr<std::FILE, decltype(&std::fclose)> in(fmemopen(input.data(), input.size(), "r"),
                                                          &std::fclose);
    LineReader reader(in.get(), maxBytes);
    std::vector<Read> reads;
    std::string line;
    for (LineReader::Status s; (s = reader.Next(line)) != LineReader::Status::End;) {
        reads.push_back({s, line});
    }
    return reads;
}

constexpr auto kLine = LineReader::Status::Line;
constexpr auto kTooLong = LineReader::Status::TooLong;

TEST(LineReader, SplitsOnLineFeedsAndSkipsLongLinesWhole) {
    struct Case {
        std::string input;
        std::vector<Read> reads;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {{kLine, "a"}, {kLine, "b"}}},
        {"a\nb", {{kLine, "a"}, {kLine, "b"}}},
        {"\n\n", {{kLine, ""}, {kLine, ""}}},
        {"a\r\n", {{kLine, "a\r"}}},
        {"1234567890\n", {{kLine, "1234567890"}}},
        {"12345678901\nok\n", {{kTooLong, ""}, {kLine, "ok"}}},
        {"12345678901", {{kTooLong, ""}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAll(c.input, 10), c.reads) << c.input;
    }
}

TEST(LineReader, JoinsLinesAcrossReadChunks) {
    const std::string big(200 * 1024, 'x');
    const auto reads = ReadAll(big + "\n" + big + "y\nz", kMaxLineBytes);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].line, big);
    EXPECT_EQ(reads[1].line, big + "y");
    EXPECT_EQ(reads[2].line, "z");

    const auto tooLong = ReadAll(std::string(kMaxLineBytes + 1, 'x') + "\nz\n", kMaxLineBytes);
    EXPECT_EQ(tooLong, (std::vector<Read>{{kTooLong, ""}, {kLine, "z"}}));
}

}  // namespace
}  // namespace yuanfen::cli
