// The seam on Windows. The program's manifest asks for the UTF-8 code page (Windows 10 1903 and
// later), so that the narrow strings the command line and the library share are UTF-8 and can
// name every file; on earlier versions they are in the ANSI code page, and an argument that it
// cannot express is refused rather than turned into another name.
#include "system.h"

#include <windows.h>
#include <shellapi.h>

#include <dirent.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <new>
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

bool seek_to(std::FILE *file, std::uint64_t offset)
{
    return offset <= static_cast<std::uint64_t>(INT64_MAX) &&
           _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

// Folder listings. std::filesystem lists a folder through the run-time's _wopendir, which makes
// the folder's full path in a buffer of MAX_PATH characters: a longer path is listed wrongly
// (whatever the buffer held), and a removal of such a folder never ends. The program's own
// listing below takes the place of the run-time's, for the command line and the library alike:
// it asks the system with the \\?\ form of a full path that is too long for the usual one.
namespace {

struct folder_listing {
    _wdirent entry{};  // first, so that a listing is the _WDIR that callers hold
    std::wstring pattern;
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    bool pending = false;  // found holds an entry not yet read
    long position = 0;
};

// The form of a path that the system takes at any length: the full path, with the prefix "\\?\"
// ("\\?\UNC\" for "\\server\share") when it is too long for the usual form.
std::wstring listed_form(const wchar_t *path)
{
    const DWORD length = GetFullPathNameW(path, 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(path, length, full.data(), nullptr);
    if (written == 0 || written >= length)
        return path;
    full.resize(written);
    if (full.size() + 2 < MAX_PATH || full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\"))
        return full;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

int errno_of(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    default:
        return EIO;
    }
}

// Starts the listing again from its first entry; false, with errno, when the system refuses.
bool start_listing(folder_listing &listing)
{
    if (listing.find != INVALID_HANDLE_VALUE)
        FindClose(listing.find);
    listing.position = 0;
    listing.find = FindFirstFileExW(listing.pattern.c_str(), FindExInfoBasic, &listing.found, FindExSearchNameMatch,
                                    nullptr, 0);
    listing.pending = listing.find != INVALID_HANDLE_VALUE;
    if (listing.pending || GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_NO_MORE_FILES)
        return true;
    errno = errno_of(GetLastError());
    return false;
}

}  // namespace

}  // namespace rptlink::cli

// The run-time's folder listing, by the program's own (see folder_listing above).
extern "C" {

_WDIR *__cdecl _wopendir(const wchar_t *path)
{
    using namespace rptlink::cli;
    if (!path || !*path) {
        errno = ENOENT;
        return nullptr;
    }
    const std::wstring folder = listed_form(path);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        errno = errno_of(GetLastError());
        return nullptr;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return nullptr;
    }
    auto *listing = new (std::nothrow) folder_listing;
    if (!listing) {
        errno = ENOMEM;
        return nullptr;
    }
    listing->pattern = folder + (folder.ends_with(L'\\') || folder.ends_with(L'/') ? L"*" : L"\\*");
    if (!start_listing(*listing)) {
        delete listing;
        return nullptr;
    }
    return reinterpret_cast<_WDIR *>(listing);
}

struct _wdirent *__cdecl _wreaddir(_WDIR *folder)
{
    auto *listing = reinterpret_cast<rptlink::cli::folder_listing *>(folder);
    if (!listing) {
        errno = EBADF;
        return nullptr;
    }
    if (!listing->pending) {
        if (listing->find == INVALID_HANDLE_VALUE)
            return nullptr;
        if (!FindNextFileW(listing->find, &listing->found)) {
            if (GetLastError() != ERROR_NO_MORE_FILES)
                errno = rptlink::cli::errno_of(GetLastError());
            FindClose(listing->find);
            listing->find = INVALID_HANDLE_VALUE;
            return nullptr;
        }
    }
    listing->pending = false;
    ++listing->position;
    _wdirent &entry = listing->entry;
    const std::size_t length = std::min(std::wcslen(listing->found.cFileName), std::size(entry.d_name) - 1);
    std::wmemcpy(entry.d_name, listing->found.cFileName, length);
    entry.d_name[length] = L'\0';
    entry.d_namlen = static_cast<unsigned short>(length);
    entry.d_ino = 0;
    entry.d_reclen = 0;
    return &entry;
}

int __cdecl _wclosedir(_WDIR *folder)
{
    auto *listing = reinterpret_cast<rptlink::cli::folder_listing *>(folder);
    if (!listing) {
        errno = EBADF;
        return -1;
    }
    if (listing->find != INVALID_HANDLE_VALUE)
        FindClose(listing->find);
    delete listing;
    return 0;
}

void __cdecl _wrewinddir(_WDIR *folder)
{
    if (auto *listing = reinterpret_cast<rptlink::cli::folder_listing *>(folder))
        rptlink::cli::start_listing(*listing);
}

long __cdecl _wtelldir(_WDIR *folder)
{
    auto *listing = reinterpret_cast<rptlink::cli::folder_listing *>(folder);
    return listing ? listing->position : -1;
}

void __cdecl _wseekdir(_WDIR *folder, long position)
{
    auto *listing = reinterpret_cast<rptlink::cli::folder_listing *>(folder);
    if (!listing || position < 0 || !rptlink::cli::start_listing(*listing))
        return;
    while (listing->position < position && _wreaddir(folder))
        ;
}

}  // extern "C"
