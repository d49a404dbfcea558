// The address the credit line opens: the maker's page set at build time, or,
// when none is set, the about page that ships beside the program.
#pragma once

#include <string>
#include <string_view>

namespace yuanfen {

// The maker's page in the ANSI code page, as ShellExecuteA takes it.
std::string MakerPage();

// setting itself when it is not empty, else about.html in the folder of
// program (a full path to the .exe), both in UTF-16.
std::wstring MakerPageFor(std::wstring_view setting, std::wstring_view program);

// text in the ANSI code page; a path with a character that code page lacks
// goes by its short name, which the file system spells in it.
std::string ToAnsi(const std::wstring& text);

}  // namespace yuanfen
