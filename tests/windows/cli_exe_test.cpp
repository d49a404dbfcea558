// Runs the real yuanfen-cli.exe as a Windows program starts another: through
// CreateProcessW, with a UTF-16 command line and the standard handles given,
// and checks what Windows makes of it. It lies beside this test's own .exe.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/tom_mary.h"

namespace {

// A null module asks for the running test's own path. Everything after the last backslash is
// replaced, so the working directory has no say in which program runs.
std::wstring ProgramBesideMe() {
    std::wstring path(MAX_PATH, L'\0');
    // The call returns the length without the closing null, so the resize drops the unused rest of
    // the buffer.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"yuanfen-cli.exe";
}

// One argument as CommandLineToArgvW reads it back: in quotes, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    // Counts a run of backslashes that is held back, because how many to write depends on the
    // character that follows.
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1, the extra one escaping the quote: a\"b is
        // written as a\\\"b. Before any other character they stand for themselves and stay as they
        // are.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

class TempFile {
  public:
    explicit TempFile(const std::string& content = "") {
        wchar_t folder[MAX_PATH], name[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        // With 0 as the number, Windows picks an unused name and creates the file, which keeps the
        // name taken until the destructor deletes it.
        GetTempFileNameW(folder, L"yf", 0, name);
        path_ = name;
        HANDLE file = Open(GENERIC_WRITE);
        DWORD wrote = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &wrote, nullptr);
        CloseHandle(file);
    }
    // Open does not share delete access, so the deletion works only once every handle to the file
    // is closed.
    ~TempFile() { DeleteFileW(path_.c_str()); }
    // A copy would delete the same file a second time, perhaps while the other object still needs
    // it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // A handle a child may inherit, open for access alone.
    HANDLE Open(DWORD access) const {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        // Opening for writing empties the file, while opening for reading needs it to exist. The
        // caller owns the handle and must close it.
        return CreateFileW(path_.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           access == GENERIC_WRITE ? CREATE_ALWAYS : OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    std::string Read() const {
        HANDLE file = Open(GENERIC_READ);
        std::string content;
        char block[65536];
        DWORD got = 0;
        // A successful read of 0 bytes marks the end of the file. The bytes are taken unchanged,
        // so a CR written by the program would show in the comparisons.
        while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0)
            content.append(block, got);
        CloseHandle(file);
        return content;
    }

  private:
    std::wstring path_;
};

struct CliResult {
    DWORD status;
    std::string out;
    std::string err;
};

// Runs the program with the three handles, which it inherits; -1 if it could not start.
DWORD Start(const std::vector<std::wstring>& args, HANDLE in, HANDLE out, HANDLE err) {
    std::wstring line = Quoted(ProgramBesideMe());
    for (const auto& arg : args) line += L" " + Quoted(arg);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in;
    start.hStdOutput = out;
    start.hStdError = err;
    PROCESS_INFORMATION child{};
    const std::wstring program = ProgramBesideMe();
    // CreateProcessW may write into the command line, hence the non-const string. The TRUE lets
    // the child inherit handles, without which the three in start would be no use to it.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &start, &child))
        return static_cast<DWORD>(-1);
    // The exit code is final only after the process has ended. The wait has no limit, so a child
    // that hangs hangs the test too.
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return status;
}

// Files rather than pipes carry the streams, so a long output cannot block the child while Start
// waits for it to end.
CliResult Cli(const std::vector<std::wstring>& args, const std::string& input = "") {
    TempFile in(input), out, err;
    HANDLE handles[] = {in.Open(GENERIC_READ), out.Open(GENERIC_WRITE), err.Open(GENERIC_WRITE)};
    const DWORD status = Start(args, handles[0], handles[1], handles[2]);
    // Closed before the files are read back and before their destructors delete them.
    for (HANDLE handle : handles) CloseHandle(handle);
    return {status, out.Read(), err.Read()};
}

const std::string kMergeLines =
    "合并出错, 请检查输入是否正确.\n也许你应该全填中文名, 或者全填英文名.\n";

TEST(CliExe, TakesItsArgumentsInUtf16AndWritesLf) {
    // The "--" ends the options, so -Tom is taken as a name. The "!!" case expects no output at
    // all, yet still status 0.
    struct Case {
        std::vector<std::wstring> args;
        std::string out;
    } cases[] = {
        {{L"张三", L"李四"}, "缘分指数: 9%\n\n有点距离, 没关系, 加油哈. 还可以努力追求.\n"},
        {{L"Romeo", L"Juliet"}, "缘分指数: 94%\n\n令人羡慕的缘分. 可要好好珍惜啊.\n"},
        {{L"John Smith", L"Mary"}, kMergeLines},
        {{L"--", L"-Tom", L"Mary"}, kMergeLines},
        {{L"!!", L"Mary"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.out);
        const CliResult run = Cli(c.args);
        EXPECT_EQ(run.status, 0u);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliExe, ASurrogatePairIsOneCharacterAndALoneOneIsRefused) {
    // U+1F600 given back by --explain as its four UTF-8 bytes, not as two halves.
    const CliResult pair = Cli({L"--explain", L"\xD83D\xDE00", L"李四"});
    EXPECT_EQ(pair.status, 0u);
    EXPECT_NE(pair.out.find("\xF0\x9F\x98\x80"), std::string::npos) << pair.out;

    // A high half alone, a low half alone after a letter, and both halves in the wrong order. Each
    // message names the argument at fault.
    struct Case {
        std::vector<std::wstring> args;
        std::string err;
    } cases[] = {
        {{L"\xD800", L"Mary"}, "yuanfen-cli: the boy's name is not valid UTF-8\n"},
        {{L"Tom", L"A\xDC00"}, "yuanfen-cli: the girl's name is not valid UTF-8\n"},
        {{L"Tom", L"\xDE00\xD83D"}, "yuanfen-cli: the girl's name is not valid UTF-8\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const CliResult run = Cli(c.args);
        EXPECT_EQ(run.status, 2u);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(CliExe, UsageErrorsAndTheVersion) {
    const CliResult none = Cli({});
    EXPECT_EQ(none.status, 2u);
    EXPECT_EQ(none.err, "yuanfen-cli: expected two names, BOY and GIRL (see --help)\n");
    const CliResult unknown = Cli({L"--jason", L"A", L"B"});
    EXPECT_EQ(unknown.status, 2u);
    EXPECT_EQ(unknown.err, "yuanfen-cli: unknown option --jason (see --help)\n");
    const CliResult version = Cli({L"--version"});
    EXPECT_EQ(version.status, 0u);
    // The literals are joined at compile time, so YUANFEN_VERSION must itself be a string literal.
    EXPECT_EQ(version.out, "yuanfen-cli " YUANFEN_VERSION "\n");
}

TEST(CliExe, ReadsTheInputAsBytes) {
    // In text mode 0x1A would end the input, and CR LF would come out of it as LF.
    const std::string tomMary(yuanfen::expected::kTomMaryPair);
    const std::string answer(yuanfen::expected::kTomMaryLine);
    const CliResult run = Cli({L"--jsonl"}, tomMary + "\r\n\x1A\n" + tomMary + "\n\x1A");
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.out,
              answer + "{\"error\":\"line 2: not valid JSON (a control character at byte 1)\"}\n" +
                  answer +
                  "{\"error\":\"line 4: not valid JSON (a control character at byte 1)\"}\n");
    EXPECT_EQ(run.err, "");
}

TEST(CliExe, AReaderThatGoesAwayMakesItFailWithAMessage) {
    // No SIGPIPE on Windows: the write fails, and the program says so.
    std::string manyLines;
    for (int i = 0; i < 20000; ++i)
        manyLines += std::string(yuanfen::expected::kTomMaryPair) + "\n";
    // The first run writes one short answer and ignores its input; the second has 20000 lines to
    // answer.
    for (const auto& args :
         std::vector<std::vector<std::wstring>>{{L"张三", L"李四"}, {L"--jsonl"}}) {
        SCOPED_TRACE(testing::Message() << args.size() << " arguments");
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
        // Closed before the start, so the pipe has no reader from the first write on. This end is
        // inheritable too: left open, it would keep the pipe alive, and a full pipe would block
        // the child for ever.
        CloseHandle(readEnd);
        TempFile in(manyLines), err;
        HANDLE input = in.Open(GENERIC_READ), errors = err.Open(GENERIC_WRITE);
        const DWORD status = Start(args, input, writeEnd, errors);
        for (HANDLE handle : {input, errors, writeEnd}) CloseHandle(handle);
        EXPECT_EQ(status, 1u);
        EXPECT_EQ(err.Read(), "yuanfen-cli: cannot write the output\n");
    }
}

TEST(CliExe, AnInputThatCannotBeReadGivesWindowsReason) {
    // A folder as standard input: Linux refuses the read with EISDIR, Windows
    // with ERROR_INVALID_FUNCTION, which its C runtime calls EINVAL.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
    HANDLE in = CreateFileW(folder, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A failed CreateFileW returns INVALID_HANDLE_VALUE, not null.
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    TempFile out, err;
    HANDLE handles[] = {in, out.Open(GENERIC_WRITE), err.Open(GENERIC_WRITE)};
    const DWORD status = Start({L"--jsonl"}, handles[0], handles[1], handles[2]);
    for (HANDLE handle : handles) CloseHandle(handle);
    // A failed read gives 1, as a failed write does; 2 is for bad arguments.
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(out.Read(), "");
    EXPECT_EQ(err.Read(), "yuanfen-cli: cannot read the input: Invalid argument\n");
}

}  // namespace
