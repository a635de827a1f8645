// What the Windows test drivers share: UTF-16 as UTF-8 for their reports, and an argument quoted
// for a command line as CommandLineToArgvW and the C run-time read it back.
#ifndef RPTLINK_TESTS_CLI_WINDOWS_TEST_TEXT_H
#define RPTLINK_TESTS_CLI_WINDOWS_TEST_TEXT_H

#include <windows.h>

#include <string>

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

#endif
