// Runs the real yuanfen-cli --jsonl on input and output streams that fail or
// keep it waiting: each run must end with every answer it owes and a message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/tom_mary.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string kPair = std::string(yuanfen::expected::kTomMaryPair) + "\n";
const std::string kAnswer(yuanfen::expected::kTomMaryLine);

// Only guards against a run that hangs; a good run ends in well under a second.
constexpr auto kHang = 10s;

std::string Contents(int fd) {
    std::string text(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

int MemoryFile(const char* name) { return memfd_create(name, MFD_CLOEXEC); }

// Writes kPair to fd until the reader has gone, then closes it.
void Endless(int fd) {
    const std::string block = [] {
        std::string lines;
        for (int i = 0; i < 100; ++i) lines += kPair;
        return lines;
    }();
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

// The wiring of one run: what the program reads and writes, and what the
// test does meanwhile (given the program's output so far, to wait on).
struct Plumbing {
    static Plumbing Of(int in, int out = -1) {
        Plumbing plumbing;
        plumbing.in = in;
        plumbing.out = out;
        return plumbing;
    }

    int in = -1;                                  // -1: standard input closed
    int out = -1;                                 // -1: output kept for the test
    std::function<void(int captured)> meanwhile;  // runs on a thread of its own
    bool ignoreSigpipe = false;
};

struct Ended {
    bool ended;  // false when the program had to be killed
    int status;  // as a shell tells it: 128 and the signal's number for a signal
    std::string out;
    std::string err;
};

Ended RunJsonl(Plumbing plumbing) {
    const int captured = MemoryFile("cli-stream-out");
    const int err = MemoryFile("cli-stream-err");
    const int out = plumbing.out >= 0 ? plumbing.out : captured;

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (plumbing.in >= 0) {
        posix_spawn_file_actions_adddup2(&files, plumbing.in, 0);
    } else {
        posix_spawn_file_actions_addclose(&files, 0);
    }
    posix_spawn_file_actions_adddup2(&files, out, 1);
    posix_spawn_file_actions_adddup2(&files, err, 2);

    // The test itself ignores SIGPIPE, to see its own writes fail; the program
    // gets it back unless the case says otherwise.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipe;
    sigemptyset(&pipe);
    if (!plumbing.ignoreSigpipe) sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipe);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    char program[] = YUANFEN_CLI;
    char option[] = "--jsonl";
    char* argv[] = {program, option, nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, YUANFEN_CLI, &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // The program's ends are its own now: a pipe must see its reader or writer go.
    if (plumbing.in >= 0) ::close(plumbing.in);
    if (plumbing.out >= 0) ::close(plumbing.out);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << YUANFEN_CLI;
        return {false, -1, "", ""};
    }

    std::thread helper;
    if (plumbing.meanwhile) helper = std::thread(plumbing.meanwhile, captured);
    int status = 0;
    bool ended = false;
    for (auto waited = 0ms; waited < kHang; waited += 10ms) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    if (helper.joinable()) helper.join();
    const int told = WIFEXITED(status)     ? WEXITSTATUS(status)
                     : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                           : -1;
    Ended run{ended, told, Contents(captured), Contents(err)};
    ::close(captured);
    ::close(err);
    return run;
}

struct Pipe {
    int read;
    int write;
};

Pipe MakePipe(int readFlags = 0) {
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    if (readFlags != 0) ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | readFlags);
    return {ends[0], ends[1]};
}

// Waits, within kHang, until fd holds count lines; false if it never does.
bool AwaitLines(int fd, std::size_t count) {
    for (auto waited = 0ms; waited < kHang; waited += 10ms) {
        const std::string text = Contents(fd);
        if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

Plumbing ReadsADirectory() { return Plumbing::Of(::open("/", O_RDONLY | O_CLOEXEC)); }

Plumbing ReadsAClosedInput() { return {}; }

// A terminal that hangs up after three lines, once they are answered.
Plumbing ReadsATerminalThatHangsUp() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ::grantpt(master);
    ::unlockpt(master);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    Plumbing plumbing = Plumbing::Of(terminal);
    plumbing.meanwhile = [master](int captured) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(::write(master, kPair.data(), kPair.size()),
                      static_cast<ssize_t>(kPair.size()));
        }
        EXPECT_TRUE(AwaitLines(captured, 3));
        ::close(master);
    };
    return plumbing;
}

// Non-blocking input whose lines come only after a while.
Plumbing ReadsANonBlockingPipeWithLateData() {
    const Pipe pipe = MakePipe(O_NONBLOCK);
    Plumbing plumbing = Plumbing::Of(pipe.read);
    plumbing.meanwhile = [write = pipe.write](int) {
        std::this_thread::sleep_for(300ms);
        const std::string lines = kPair + kPair;
        EXPECT_EQ(::write(write, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        ::close(write);
    };
    return plumbing;
}

// A pipe that sends each line only once the one before is answered, as a
// program holding a conversation with the batch would.
Plumbing AnswersEachLineBeforeTheNext() {
    const Pipe pipe = MakePipe();
    Plumbing plumbing = Plumbing::Of(pipe.read);
    plumbing.meanwhile = [write = pipe.write](int captured) {
        for (std::size_t line = 1; line <= 3; ++line) {
            EXPECT_EQ(::write(write, kPair.data(), kPair.size()),
                      static_cast<ssize_t>(kPair.size()));
            EXPECT_TRUE(AwaitLines(captured, line)) << "no answer to line " << line;
        }
        ::close(write);
    };
    return plumbing;
}

Plumbing EndlessInto(int out, bool ignoreSigpipe) {
    const Pipe pipe = MakePipe();
    Plumbing plumbing = Plumbing::Of(pipe.read, out);
    plumbing.meanwhile = [write = pipe.write](int) { Endless(write); };
    plumbing.ignoreSigpipe = ignoreSigpipe;
    return plumbing;
}

Plumbing EndlessIntoAFullDisk() {
    return EndlessInto(::open("/dev/full", O_WRONLY | O_CLOEXEC), false);
}

Plumbing EndlessIntoAPipeNoOneReads(bool ignoreSigpipe) {
    const Pipe pipe = MakePipe();
    ::close(pipe.read);
    return EndlessInto(pipe.write, ignoreSigpipe);
}

// The Unix way: the first write to a pipe with no reader ends the program by
// SIGPIPE, quietly.
Plumbing EndlessIntoAPipeNoOneReadsBySigpipe() { return EndlessIntoAPipeNoOneReads(false); }

// With SIGPIPE ignored the write fails instead, and the program says so.
Plumbing EndlessIntoAPipeNoOneReadsWithSigpipeIgnored() { return EndlessIntoAPipeNoOneReads(true); }

Plumbing FewLinesIntoAFullDisk() {
    const int in = MemoryFile("cli-stream-in");
    EXPECT_EQ(::write(in, kPair.data(), kPair.size()), static_cast<ssize_t>(kPair.size()));
    ::lseek(in, 0, SEEK_SET);
    return Plumbing::Of(in, ::open("/dev/full", O_WRONLY | O_CLOEXEC));
}

struct StreamCase {
    const char* name;
    Plumbing (*plumbing)();
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class CliStream : public testing::TestWithParam<StreamCase> {
  protected:
    static void SetUpTestSuite() { ::signal(SIGPIPE, SIG_IGN); }
};

TEST_P(CliStream, EndsPromptlyWithEveryAnswerAndAMessage) {
    const StreamCase& c = GetParam();
    const Ended run = RunJsonl(c.plumbing());
    ASSERT_TRUE(run.ended) << "still running after " << kHang.count() << " s";
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    FailingStreams, CliStream,
    testing::Values(StreamCase{"directory", ReadsADirectory, 1, "",
                               "yuanfen-cli: cannot read the input: Is a directory\n"},
                    StreamCase{"closed_input", ReadsAClosedInput, 1, "",
                               "yuanfen-cli: cannot read the input: Bad file descriptor\n"},
                    StreamCase{"terminal_hangs_up", ReadsATerminalThatHangsUp, 1,
                               kAnswer + kAnswer + kAnswer,
                               "yuanfen-cli: cannot read the input: Input/output error\n"},
                    StreamCase{"non_blocking_late_data", ReadsANonBlockingPipeWithLateData, 0,
                               kAnswer + kAnswer, ""},
                    StreamCase{"conversation", AnswersEachLineBeforeTheNext, 0,
                               kAnswer + kAnswer + kAnswer, ""},
                    StreamCase{"few_lines_full_disk", FewLinesIntoAFullDisk, 1, "",
                               "yuanfen-cli: cannot write the output\n"},
                    StreamCase{"endless_full_disk", EndlessIntoAFullDisk, 1, "",
                               "yuanfen-cli: cannot write the output\n"},
                    StreamCase{"endless_reader_gone", EndlessIntoAPipeNoOneReadsBySigpipe,
                               128 + SIGPIPE, "", ""},
                    StreamCase{"endless_reader_gone_sigpipe_ignored",
                               EndlessIntoAPipeNoOneReadsWithSigpipeIgnored, 1, "",
                               "yuanfen-cli: cannot write the output\n"}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

}  // namespace
