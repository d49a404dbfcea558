/*
 * Works out the address behind the credit line: MakerPageFor picks the build-time setting or a
 * file beside the program, and ToAnsi brings the choice into the code page.
 */
#include "win/maker_page.h"

#include <windows.h>

namespace yuanfen {

namespace {

std::wstring FromUtf8(std::string_view text) {
    // The first call only measures.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer's size means the path was cut, so the buffer doubles, 260
        // to 520 and so on, until it fits.
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// text in the ANSI code page, and whether every character had a place in it.
std::pair<std::string, bool> Ansi(const std::wstring& text) {
    BOOL lost = FALSE;
    const int length = static_cast<int>(text.size());
    // Without this flag a lookalike letter could replace a missing one while lost stayed FALSE.
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr,
                                         0, nullptr, &lost);
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, ansi.data(), size,
                        nullptr, &lost);
    return {std::move(ansi), !lost};
}

}  // namespace

std::wstring MakerPageFor(std::wstring_view setting, std::wstring_view program) {
    if (!setting.empty()) return std::wstring(setting);
    const std::size_t slash = program.find_last_of(L"\\/");
    // Keeps the slash: C:\app\y.exe gives C:\app\about.html.
    const std::wstring_view folder =
        slash == std::wstring_view::npos ? std::wstring_view() : program.substr(0, slash + 1);
    return std::wstring(folder) + L"about.html";
}

std::string ToAnsi(const std::wstring& text) {
    auto [ansi, whole] = Ansi(text);
    if (whole) return ansi;
    const DWORD size = GetShortPathNameW(text.c_str(), nullptr, 0);
    // With no short name to be had, the lossy text stands.
    if (size == 0) return ansi;
    std::wstring shortPath(size, L'\0');
    // The first size counts the ending zero and this one does not, so the resize drops it.
    shortPath.resize(GetShortPathNameW(text.c_str(), shortPath.data(), size));
    return Ansi(shortPath).first;
}

std::string MakerPage() {
    return ToAnsi(MakerPageFor(FromUtf8(YUANFEN_MAKER_PAGE), ProgramPath()));
}

}  // namespace yuanfen
