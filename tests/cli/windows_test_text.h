// What the Windows test drivers share: UTF-16 as UTF-8 for their reports, an argument quoted for
// a command line as CommandLineToArgvW and the C run-time read it back, the names under a folder
// and which of them a run must not leave.
#ifndef RPTLINK_TESTS_CLI_WINDOWS_TEST_TEXT_H
#define RPTLINK_TESTS_CLI_WINDOWS_TEST_TEXT_H

#include <windows.h>

#include <string>
#include <vector>

inline std::string utf8(const std::wstring &wide)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                           nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

inline std::wstring quoted(const std::wstring &argument)
{
    std::wstring line = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    return line + L"\"";
}

// Every name under folder (in its folders too, when deep), each a folder's before its own.
inline void names_under(const std::wstring &folder, std::vector<std::wstring> &names, bool deep = true)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        names.push_back(folder + L"\\" + name);
        if (deep && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names_under(folder + L"\\" + name, names);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// A name (the last part of a path) that only a run's unfinished work has: a staging folder, a
// file of a call's own, a scratch file. convert's manifest and its folders' marks are outputs
// of their own that stay.
inline bool is_left_by_a_run(const std::wstring &last)
{
    if (last == L".rptlink-folder" || last.starts_with(L".rptlink-manifest."))
        return false;
    return last.find(L".rptlink") != std::wstring::npos || last.ends_with(L".tmp") || last.ends_with(L".rrr");
}

#endif
