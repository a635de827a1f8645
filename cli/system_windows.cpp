// The seam on Windows. The program's manifest asks for the UTF-8 code page (Windows 10 1903 and
// later), so that the narrow strings the command line and the library share are UTF-8 and can
// name every file; on earlier versions they are in the ANSI code page, and an argument that it
// cannot express is refused rather than turned into another name.
#include "system.h"

#include <windows.h>
#include <shellapi.h>

#include <io.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>

#include "voice.h"

namespace rptlink::cli {

namespace {

std::wstring wide_of(std::string_view narrow)
{
    if (narrow.empty())
        return {};
    const int size = static_cast<int>(narrow.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, narrow.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, narrow.data(), size, wide.data(), length);
    return wide;
}

// The narrow form of a wide string; expressed is false when the code page lacks a character of
// it (the result then holds the code page's default character in its place).
std::string narrow_of(std::wstring_view wide, bool *expressed = nullptr)
{
    if (expressed)
        *expressed = true;
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const UINT code_page = GetACP();
    // UTF-8 takes no default character; a lone surrogate is what it cannot express.
    const bool utf8 = code_page == CP_UTF8;
    BOOL defaulted = FALSE;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL *used_default = utf8 ? nullptr : &defaulted;
    int length = WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, used_default);
    if (length == 0) {  // invalid UTF-16 for UTF-8: convert lossily, and say so
        if (expressed)
            *expressed = false;
        length = WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
        std::string narrow(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(code_page, 0, wide.data(), size, narrow.data(), length, nullptr, nullptr);
        return narrow;
    }
    std::string narrow(static_cast<std::size_t>(length), '\0');
    defaulted = FALSE;
    WideCharToMultiByte(code_page, flags, wide.data(), size, narrow.data(), length, nullptr, used_default);
    if (expressed && defaulted)
        *expressed = false;
    return narrow;
}

bool is_console(std::FILE *stream, HANDLE *handle)
{
    *handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return *handle != INVALID_HANDLE_VALUE && GetConsoleMode(*handle, &mode);
}

// An argument that the ANSI code page cannot express (Windows before 10 version 1903, where the
// manifest's UTF-8 code page is not taken) would name another file: the run ends at once, the
// argument named as typed (the console shows it, other streams get it in UTF-8).
[[noreturn]] void refuse_inexpressible(const std::wstring &argument)
{
    const std::wstring message = L"rptlink: the argument '" + argument + L"' cannot be expressed in this system's code page " +
                                 std::to_wstring(GetACP()) +
                                 L" (Windows 10 version 1903 and later take any name): rename it or run a newer Windows\n";
    HANDLE console;
    if (is_console(stderr, &console)) {
        DWORD written = 0;
        WriteConsoleW(console, message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
    } else {
        const int size = static_cast<int>(message.size());
        const int length = WideCharToMultiByte(CP_UTF8, 0, message.data(), size, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, message.data(), size, utf8.data(), length, nullptr, nullptr);
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        std::fflush(stderr);
    }
    std::exit(exit_code::usage);
}

}  // namespace

std::wstring to_wide(std::string_view narrow) { return wide_of(narrow); }

// The file system's path of a narrow one. A drive-relative path ("Z:doc.htm", "Z:" alone) is in
// that drive's current folder, which only the system knows: the path is made full, so that its
// parts are folders that are there ("Z:" is no folder of its own to std::filesystem). A path
// with the prefix \\?\ is the path after it (\\?\UNC\server\share is \\server\share), which
// std::filesystem takes apart as it should; the manifest's long paths make the prefix needless.
std::filesystem::path to_path(const std::string &narrow)
{
    std::wstring wide = wide_of(narrow);
    if (wide.starts_with(L"\\\\?\\UNC\\"))
        wide = L"\\\\" + wide.substr(8);
    else if (wide.starts_with(L"\\\\?\\") && wide.size() >= 6 && wide[5] == L':')
        wide = wide.substr(4);
    const bool drive_relative = wide.size() >= 2 && wide[1] == L':' && std::iswalpha(wide[0]) &&
                                (wide.size() == 2 || (wide[2] != L'\\' && wide[2] != L'/'));
    if (drive_relative) {
        const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
        std::wstring full(length, L'\0');
        const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
        if (written > 0 && written < length) {
            full.resize(written);
            wide = full;
        }
    }
    return std::filesystem::path(wide);
}

std::string from_path(const std::filesystem::path &path) { return narrow_of(path.native()); }

std::string generic_from_path(const std::filesystem::path &path)
{
    std::string text = from_path(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::vector<std::string> program_arguments(int argc, char **argv)
{
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return {argv, argv + argc};
    std::vector<std::string> arguments;
    std::wstring inexpressible;
    for (int i = 0; i < count; ++i) {
        bool expressed = true;
        arguments.push_back(narrow_of(wide[i], &expressed));
        if (!expressed && inexpressible.empty())
            inexpressible = wide[i];
    }
    LocalFree(wide);
    if (!inexpressible.empty())
        refuse_inexpressible(inexpressible);
    return arguments;
}

std::string program_file()
{
    std::wstring file(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
        if (length < file.size()) {
            file.resize(length);
            break;
        }
        file.resize(file.size() * 2);
    }
    return narrow_of(file);
}

std::string join_path(const std::string &folder, const std::string &name)
{
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/' ||
        (folder.size() == 2 && folder[1] == ':'))
        return folder + name;
    return folder + "\\" + name;
}

std::string shown_path(std::string path)
{
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string with_system_line_ends(std::string text)
{
    std::string ended;
    ended.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            ended += '\r';
        ended += text[i];
    }
    return ended;
}

namespace {

UINT console_code_page_before = 0;

void restore_console_code_page() { SetConsoleOutputCP(console_code_page_before); }

}  // namespace

void prepare_console()
{
    HANDLE console;
    if (!is_console(stdout, &console) || GetConsoleOutputCP() == GetACP())
        return;
    console_code_page_before = GetConsoleOutputCP();
    if (SetConsoleOutputCP(GetACP()))
        std::atexit(restore_console_code_page);
}

void write_text(std::FILE *stream, std::string_view text)
{
    HANDLE console;
    if (!is_console(stream, &console)) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    std::fflush(stream);
    const std::wstring wide = wide_of(text);
    DWORD written = 0;
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace rptlink::cli
