// Times Windows programs from their start to their window shown, found by
// its exact caption, as a user waits for it: runs the programs by turns,
// closes each once its window is up, and prints one line a run:
//   NAME MILLISECONDS
// Usage: first_show RUNS CAPTION NAME=PROGRAM.exe...
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

double Now() {
    static const double perMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMs;
}

// Milliseconds from the start of program to its window shown; negative on failure.
double TimeOne(const std::wstring& program, const std::wstring& caption) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = Now();
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return -1;
    }
    double shown = -1;
    // The minute's bound only stops a program that never shows its window.
    while (Now() - start < 60000) {
        HWND window = FindWindowW(nullptr, caption.c_str());
        if (window && IsWindowVisible(window)) {
            shown = Now() - start;
            PostMessageW(window, WM_CLOSE, 0, 0);
            break;
        }
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return shown;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fputs("usage: first_show RUNS CAPTION NAME=PROGRAM.exe...\n", stderr);
        return 2;
    }
    const int runs = _wtoi(argv[1]);
    const std::wstring caption = argv[2];
    for (int run = 0; run < runs; ++run) {
        // Every other run in the other order, so neither always starts just after the other ends.
        for (int k = 3; k < argc; ++k) {
            const int i = run % 2 == 0 ? k : argc + 2 - k;
            const std::wstring given = argv[i];
            const std::size_t equals = given.find(L'=');
            const std::wstring name = given.substr(0, equals);
            const double ms = TimeOne(given.substr(equals + 1), caption);
            if (ms < 0) {
                std::fprintf(stderr, "first_show: %ls showed no window\n", given.c_str());
                return 1;
            }
            std::printf("%ls %.2f\n", name.c_str(), ms);
            std::fflush(stdout);
        }
    }
    return 0;
}
