#include "cli/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace yuanfen::cli {
namespace {

// What one call of Next gave. The line is an owned copy, since ReadAll returns its list after the
// reader behind the views is gone.
struct Read {
    LineReader::Status status;
    std::string line;
    friend bool operator==(const Read&, const Read&) = default;
};

// Every read of input, up to its end or the first failure (which ends the list).
std::vector<Read> ReadAll(const std::string& input, std::size_t maxBytes) {
    const int fd = memfd_create("line-reader-test", 0);
    EXPECT_EQ(::write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::lseek(fd, 0, SEEK_SET);
    LineReader reader(fd, maxBytes);
    std::vector<Read> reads;
    std::string_view line;
    // End leaves no record, so empty input gives an empty list. A failure is recorded and then
    // breaks out, so the loop cannot spin on a descriptor that keeps failing.
    for (LineReader::Status s; (s = reader.Next(line)) != LineReader::Status::End;) {
        reads.push_back({s, std::string(line)});
        if (s == LineReader::Status::Failed) break;
    }
    ::close(fd);
    return reads;
}

constexpr auto kLine = LineReader::Status::Line;
constexpr auto kTooLong = LineReader::Status::TooLong;
constexpr auto kFailed = LineReader::Status::Failed;

// With the cap of 10, ten digits and CR LF make a line of ten bytes, but ten digits and a lone CR
// make eleven bytes and are too long. An overlong line gives a single TooLong with empty text, and
// the line after it is read as usual.
TEST(LineReader, SplitsOnLineEndsAndSkipsLongLinesWhole) {
    struct Case {
        std::string input;
        std::vector<Read> reads;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {{kLine, "a"}, {kLine, "b"}}},
        {"a\nb", {{kLine, "a"}, {kLine, "b"}}},
        {"\n\n", {{kLine, ""}, {kLine, ""}}},
        {"a\r\nb\n", {{kLine, "a"}, {kLine, "b"}}},
        {"a\nb\r\n", {{kLine, "a"}, {kLine, "b"}}},
        {"\r\n\r\n", {{kLine, ""}, {kLine, ""}}},
        {"a\r\r\n", {{kLine, "a\r"}}},
        {"a\rb\n", {{kLine, "a\rb"}}},
        {"a\r", {{kLine, "a\r"}}},  // no line feed, so no line ending
        {"1234567890\n", {{kLine, "1234567890"}}},
        {"1234567890\r\n", {{kLine, "1234567890"}}},
        {"12345678901\r\nok\n", {{kTooLong, ""}, {kLine, "ok"}}},
        {"1234567890\r", {{kTooLong, ""}}},
        {"123456789\r", {{kLine, "123456789\r"}}},
        {"12345678901\nok\n", {{kTooLong, ""}, {kLine, "ok"}}},
        {"12345678901", {{kTooLong, ""}}},
        {"12345678901234567890123\nok", {{kTooLong, ""}, {kLine, "ok"}}},
        {"ok\n12345678901\n1234567890", {{kLine, "ok"}, {kTooLong, ""}, {kLine, "1234567890"}}},
        {std::string("a\0b\n", 4), {{kLine, std::string("a\0b", 3)}}},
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

    // Longer than one read chunk, as long as the cap, then one over it; with
    // LF and with CR LF, whose CR does not count.
    const std::string nearCap(kMaxLineBytes, 'n');
    for (const std::string ending : {"\n", "\r\n"}) {
        SCOPED_TRACE(ending.size() == 1 ? "LF" : "CR LF");
        // The first line is exactly at the cap, so counting its CR would turn it into TooLong; the
        // second is one byte over; the third shows that reading goes on after the skip.
        const auto nearReads =
            ReadAll(nearCap + ending + nearCap + "m" + ending + "z", kMaxLineBytes);
        ASSERT_EQ(nearReads.size(), 3u);
        EXPECT_EQ(nearReads[0].line, nearCap);
        EXPECT_EQ(nearReads[1], (Read{kTooLong, ""}));
        EXPECT_EQ(nearReads[2], (Read{kLine, "z"}));
    }
}

// The last line far past the cap and no line feed after it: dropped over many
// reads, and still reported at the end of the input.
TEST(LineReader, ReportsALastLineFarPastTheCapWithNoLineFeed) {
    const std::string far(3 * kMaxLineBytes + 12345, 'x');
    EXPECT_EQ(ReadAll(far, kMaxLineBytes), (std::vector<Read>{{kTooLong, ""}}));
    EXPECT_EQ(ReadAll("ok\n" + far, kMaxLineBytes),
              (std::vector<Read>{{kLine, "ok"}, {kTooLong, ""}}));
    EXPECT_EQ(ReadAll("ok\r\n" + far + "\r", kMaxLineBytes),
              (std::vector<Read>{{kLine, "ok"}, {kTooLong, ""}}));
    EXPECT_EQ(ReadAll(std::string(200 * 1024, 'y'), 10), (std::vector<Read>{{kTooLong, ""}}));
}

// Every read of what pieces write to a pipe, each piece written only once the
// reader has taken all of the one before, so that each ends a read.
std::vector<Read> ReadPieces(const std::vector<std::string>& pieces, std::size_t maxBytes) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    std::vector<Read> reads;
    std::thread reading([&reads, fd = ends[0], maxBytes] {
        LineReader reader(fd, maxBytes);
        std::string_view line;
        for (LineReader::Status s; (s = reader.Next(line)) != LineReader::Status::End;) {
            reads.push_back({s, std::string(line)});
        }
    });
    for (const std::string& piece : pieces) {
        for (std::size_t done = 0; done < piece.size();) {
            const ssize_t wrote = ::write(ends[1], piece.data() + done, piece.size() - done);
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
        }
        // The reader has taken the piece once the pipe holds nothing.
        int queued = 1;
        while (::ioctl(ends[1], FIONREAD, &queued) == 0 && queued > 0) ::poll(nullptr, 0, 1);
    }
    ::close(ends[1]);
    reading.join();
    ::close(ends[0]);
    return reads;
}

// A CR in one read and its LF in the next, at the cap and on either side of
// it: the CR belongs to the line ending and does not count.
TEST(LineReader, JoinsACrAndItsLfSplitAcrossReadsAtTheCap) {
    for (const std::size_t cap : {std::size_t{10}, kMaxLineBytes}) {
        SCOPED_TRACE(cap);
        const std::string atCap(cap, 'a');
        EXPECT_EQ(ReadPieces({atCap + "\r", "\nok\n"}, cap),
                  (std::vector<Read>{{kLine, atCap}, {kLine, "ok"}}));
        EXPECT_EQ(ReadPieces({atCap.substr(1) + "\r", "\nok\n"}, cap),
                  (std::vector<Read>{{kLine, atCap.substr(1)}, {kLine, "ok"}}));
        EXPECT_EQ(ReadPieces({atCap + "b\r", "\nok\n"}, cap),
                  (std::vector<Read>{{kTooLong, ""}, {kLine, "ok"}}));
        // A CR that is no line ending counts.
        EXPECT_EQ(ReadPieces({atCap + "\r", "b\nok\n"}, cap),
                  (std::vector<Read>{{kTooLong, ""}, {kLine, "ok"}}));
        EXPECT_EQ(ReadPieces({atCap + "\r"}, cap), (std::vector<Read>{{kTooLong, ""}}));
    }
}

TEST(LineReader, FollowsEveryLineWithReadablePadding) {
    // The last line too, which has no line feed of its own.
    const int fd = memfd_create("line-reader-test", 0);
    ASSERT_EQ(::write(fd, "ab\r\ncd", 6), 6);
    ::lseek(fd, 0, SEEK_SET);
    LineReader reader(fd);
    std::string_view line;
    for (const std::string_view expected : {"ab", "cd"}) {
        ASSERT_EQ(reader.Next(line), kLine);
        EXPECT_EQ(line, expected);
        // Reads kLinePadding bytes past the line's end, which must be readable memory. After "ab"
        // comes its own CR; after "cd" the file holds nothing, so the line end found there is the
        // reader's doing.
        const std::string after(line.data() + line.size(), kLinePadding);
        EXPECT_TRUE(after[0] == '\r' || after[0] == '\n') << after[0];
    }
    ::close(fd);
}

TEST(LineReader, NamesTheErrorOfAFailedRead) {
    struct Case {
        const char* what;
        int fd;
        int error;
    };
    const int directory = ::open("/", O_RDONLY);
    const int writeOnly = ::open("/dev/null", O_WRONLY);
    const Case cases[] = {
        {"a directory", directory, EISDIR},
        {"a descriptor open for writing", writeOnly, EBADF},
        {"no descriptor", -1, EBADF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineReader reader(c.fd);
        // Starts non-empty to show that a failed Next clears it.
        std::string_view line = "left over";
        EXPECT_EQ(reader.Next(line), kFailed);
        EXPECT_EQ(line, "");
        EXPECT_EQ(reader.Error(), c.error);
    }
    ::close(directory);
    ::close(writeOnly);
}

TEST(LineReader, TellsWhenTheNextLineNeedsARead) {
    const int fd = memfd_create("line-reader-test", 0);
    ASSERT_EQ(::write(fd, "a\nb", 3), 3);
    ::lseek(fd, 0, SEEK_SET);
    LineReader reader(fd);
    std::string_view line;
    EXPECT_TRUE(reader.NeedsRead());
    EXPECT_EQ(reader.Next(line), kLine);
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(reader.NeedsRead());  // b has no line feed yet
    EXPECT_EQ(reader.Next(line), kLine);
    EXPECT_EQ(line, "b");
    EXPECT_EQ(reader.Next(line), LineReader::Status::End);
    // Once End is told, no further read is due.
    EXPECT_FALSE(reader.NeedsRead());
    ::close(fd);
}

}  // namespace
}  // namespace yuanfen::cli
