#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rptlink {

#if defined(__linux__)

namespace {

// The kernel's copy between files moves whole pages when the two files' offsets lie alike within
// their pages; elsewhere it puts every page of the copy together from two, and a copy through a
// buffer of 1 MB blocks takes two thirds of its time.
constexpr off_t kernel_copy_page = 4096;
constexpr std::size_t copy_block_size = std::size_t{1} << 20;

bool kernel_copy_moves_whole_pages(int to) { return lseek(to, 0, SEEK_CUR) % kernel_copy_page == 0; }

// The rest of one file appended to another by the kernel's copy between them.
file_copy copy_by_kernel(int from, int to, off_t size)
{
    off_t left = size;
    bool copied_some = false;
    while (left > 0) {
        const ssize_t copied = copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(left), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied <= 0)
            break;
        left -= copied;
        copied_some = true;
    }
    if (left == 0)
        return file_copy::done;
    return copied_some ? file_copy::failed : file_copy::not_done;
}

// The same through a buffer of its own, read and written in large blocks.
file_copy copy_through_buffer(int from, int to)
{
    const std::unique_ptr<char[]> block(new (std::nothrow) char[copy_block_size]);
    if (!block)
        return file_copy::not_done;
    bool copied_some = false;
    for (;;) {
        const ssize_t got = read(from, block.get(), copy_block_size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? file_copy::done : copied_some ? file_copy::failed : file_copy::not_done;
        for (ssize_t put = 0; put < got;) {
            const ssize_t written = write(to, block.get() + put, static_cast<std::size_t>(got - put));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return file_copy::failed;
            put += written;
            copied_some = true;
        }
    }
}

}  // namespace

file_copy copy_file_into(std::FILE *to, const char *from_path)
{
    if (std::fflush(to) != 0)
        return file_copy::failed;
    const int from = open(from_path, O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return file_copy::not_done;
    struct stat source {};
    if (fstat(from, &source) != 0) {
        close(from);
        return file_copy::not_done;
    }
    // The stream's own position moves on with the copy: it writes at the end of the file.
    const int into = fileno(to);
    const file_copy copied =
        kernel_copy_moves_whole_pages(into) ? copy_by_kernel(from, into, source.st_size) : copy_through_buffer(from, into);
    close(from);
    return copied;
}

#else

file_copy copy_file_into(std::FILE *, const char *) { return file_copy::not_done; }

#endif

#if defined(_WIN32)

namespace {

// The code page of the system's narrow file calls, which the C run-time's narrow calls share.
UINT file_code_page() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

UINT file_code_page_number()
{
    const UINT code_page = file_code_page();
    return code_page == CP_ACP ? GetACP() : code_page == CP_OEMCP ? GetOEMCP() : code_page;
}

// A narrow path converted as the system's narrow calls convert it, for the wide calls, which
// take long paths. Everyday paths are converted on the stack, longer ones on the heap (without
// throwing); null when the path cannot be converted or there is no room.
class wide_path {
public:
    explicit wide_path(const char *path) noexcept
    {
        const int units = MultiByteToWideChar(file_code_page(), 0, path, -1, nullptr, 0);
        if (units <= 0)
            return;
        wchar_t *room = inline_;
        if (units > inline_units) {
            heap_.reset(new (std::nothrow) wchar_t[static_cast<std::size_t>(units)]);
            room = heap_.get();
            if (!room)
                return;
        }
        if (MultiByteToWideChar(file_code_page(), 0, path, -1, room, units) == units)
            text_ = room;
    }
    wide_path(const wide_path &) = delete;
    wide_path &operator=(const wide_path &) = delete;

    const wchar_t *get() const { return text_; }
    explicit operator bool() const { return text_ != nullptr; }

private:
    static constexpr int inline_units = 2 * MAX_PATH;
    wchar_t inline_[inline_units];
    std::unique_ptr<wchar_t[]> heap_;
    const wchar_t *text_ = nullptr;
};

// The refusals that a program holding a file for a moment causes: another handle without the
// sharing the move needs, a lock, a file being deleted.
bool refused_for_a_moment(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Runs a move until it goes through, tries again while the system refuses it for a moment, for
// about a second, waiting twice as long each time; the last error stays the system's.
template <typename Move>
bool move_with_retries(Move move)
{
    constexpr DWORD patience_ms = 1000;
    DWORD waited = 0;
    DWORD wait = 10;
    for (;;) {
        if (move())
            return true;
        const DWORD error = GetLastError();
        if (!refused_for_a_moment(error) || waited >= patience_ms) {
            SetLastError(error);
            return false;
        }
        wait = std::min(wait, patience_ms - waited);
        Sleep(wait);
        waited += wait;
        wait *= 2;
    }
}

}  // namespace

std::size_t character_boundary(std::string_view text, std::size_t at) noexcept
{
    if (at >= text.size())
        return text.size();
    const UINT code_page = file_code_page_number();
    if (code_page == CP_UTF8) {
        while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            --at;
        return at;
    }
    // Double-byte code pages: a lead byte and the byte after it are one character.
    std::size_t whole = 0;
    while (whole < at) {
        const std::size_t length = IsDBCSLeadByteEx(code_page, static_cast<BYTE>(text[whole])) ? 2 : 1;
        if (whole + length > at)
            break;
        whole += length;
    }
    return whole;
}

std::size_t path_units_over_limit(const char *path, std::size_t name_units) noexcept
{
    // A path of the "\\?\" form is handed to the file system as it is, without the limit.
    if (std::string_view(path).starts_with("\\\\?\\"))
        return 0;
    const wide_path wide(path);
    if (!wide)
        return 0;
    const DWORD with_end = GetFullPathNameW(wide.get(), 0, nullptr, nullptr);
    if (with_end == 0)
        return 0;
    constexpr std::size_t longest_path = MAX_PATH - 1;
    const std::size_t units = with_end - 1 + name_units;
    return units > longest_path ? units - longest_path : 0;
}

native_path system_path(const std::string &path)
{
    const int units = MultiByteToWideChar(file_code_page(), 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(file_code_page(), 0, path.data(), static_cast<int>(path.size()), wide.data(), units);
    return wide;
}

bool narrow_path(const native_path &wide, std::string &out)
{
    out.clear();
    if (wide.empty())
        return true;
    const UINT code_page = file_code_page();
    const bool utf8 = file_code_page_number() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    const int length = static_cast<int>(wide.size());
    const int bytes = WideCharToMultiByte(code_page, flags, wide.data(), length, nullptr, 0, nullptr,
                                          utf8 ? nullptr : &defaulted);
    if (bytes <= 0 || defaulted)
        return false;
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(code_page, flags, wide.data(), length, narrow.data(), bytes, nullptr, nullptr);
    out = std::move(narrow);
    return true;
}

bool name_exists(const char *path) noexcept
{
    const wide_path wide(path);
    return wide && GetFileAttributesW(wide.get()) != INVALID_FILE_ATTRIBUTES;
}

bool remove_file(const char *path) noexcept
{
    const wide_path wide(path);
    return wide && DeleteFileW(wide.get());
}

unsigned long process_id() { return GetCurrentProcessId(); }

std::FILE *create_new_file(const char *path, bool &taken)
{
    // Text mode, as fopen's "w"; the handle is not inherited by programs the host starts.
    const int descriptor = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    // The run-time tells "exists" also for some names it cannot make at all.
    taken = descriptor < 0 && errno == EEXIST && name_exists(path);
    if (descriptor < 0)
        return nullptr;
    std::FILE *file = _fdopen(descriptor, "w");
    if (!file) {
        _close(descriptor);
        remove_file(path);
    }
    return file;
}

namespace {

// A move or a link refused because the new name is taken: also by something else than a file,
// but only when something is really there (the system tells "exists" for some names it cannot
// make at all).
bool name_taken(DWORD error, const char *name)
{
    return (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) && name_exists(name);
}

}  // namespace

move_outcome move_to_free_name(const char *from, const char *to)
{
    const wide_path wide_from(from), wide_to(to);
    if (!wide_from || !wide_to)
        return move_outcome::failed;
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name in use.
    if (move_with_retries([&] { return MoveFileExW(wide_from.get(), wide_to.get(), 0) != 0; }))
        return move_outcome::moved;
    return name_taken(GetLastError(), to) ? move_outcome::taken : move_outcome::failed;
}

move_outcome link_to_free_name(const char *from, const char *to)
{
    const wide_path wide_from(from), wide_to(to);
    if (!wide_from || !wide_to)
        return move_outcome::failed;
    if (CreateHardLinkW(wide_to.get(), wide_from.get(), nullptr))
        return move_outcome::linked;
    return name_taken(GetLastError(), to) ? move_outcome::taken : move_outcome::failed;
}

move_outcome move_replacing(const char *from, const char *to)
{
    const wide_path wide_from(from), wide_to(to);
    if (!wide_from || !wide_to)
        return move_outcome::failed;
    if (move_with_retries([&] { return MoveFileExW(wide_from.get(), wide_to.get(), MOVEFILE_REPLACE_EXISTING) != 0; }))
        return move_outcome::moved;
    // A destination that another program still holds open without sharing its deletion.
    const DWORD error = GetLastError();
    if (refused_for_a_moment(error) || error == ERROR_USER_MAPPED_FILE)
        return move_outcome::held_open;
    return move_outcome::failed;
}

#else

std::size_t character_boundary(std::string_view text, std::size_t at) noexcept
{
    if (at >= text.size())
        return text.size();
    // Names are bytes; a cut never splits a UTF-8 character.
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

std::size_t path_units_over_limit(const char *, std::size_t) noexcept { return 0; }

native_path system_path(const std::string &path) { return path; }

bool narrow_path(const native_path &path, std::string &out)
{
    out = path;
    return true;
}

bool name_exists(const char *path) noexcept
{
    struct stat status {};
    return lstat(path, &status) == 0;
}

bool remove_file(const char *path) noexcept { return std::remove(path) == 0; }

unsigned long process_id() { return static_cast<unsigned long>(getpid()); }

std::FILE *create_new_file(const char *path, bool &taken)
{
    // The permissions fopen gives a new file; not inherited by programs the host starts.
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    taken = descriptor < 0 && errno == EEXIST;
    if (descriptor < 0)
        return nullptr;
    std::FILE *file = fdopen(descriptor, "w");
    if (!file) {
        close(descriptor);
        unlink(path);
    }
    return file;
}

move_outcome link_to_free_name(const char *from, const char *to)
{
    if (link(from, to) == 0)
        return move_outcome::linked;
    return errno == EEXIST ? move_outcome::taken : move_outcome::failed;
}

move_outcome move_to_free_name(const char *from, const char *to)
{
#if defined(__linux__)
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return move_outcome::moved;
    if (errno == EEXIST)
        return move_outcome::taken;
    // A file system or kernel without the refusing move: a link refuses a taken name as well.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return move_outcome::failed;
#endif
    return link_to_free_name(from, to);
}

move_outcome move_replacing(const char *from, const char *to)
{
    return std::rename(from, to) == 0 ? move_outcome::moved : move_outcome::failed;
}

#endif

}  // namespace rptlink
