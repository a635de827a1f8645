#include "platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <thread>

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

namespace {

constexpr std::size_t copy_block_size = std::size_t{1} << 20;

// Moves `length` bytes at offset `at` by a positional call that may move fewer:
// move(done, count, offset) moves count bytes from `done` bytes into the block at offset and
// gives how many it moved, 0 or less when the system refuses (or the file ends).
template <typename Move>
bool move_whole(std::size_t length, file_offset at, Move move)
{
    for (std::size_t done = 0; done < length;) {
        const std::int64_t moved = move(done, length - done, at + static_cast<file_offset>(done));
        if (moved <= 0)
            return false;
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

// A copy of `size` bytes from offset 0 of one file to offset `base` of another, in blocks read
// and written at their places: by the calling thread and, for more than one block, one more,
// each taking the next block that no one has taken, so that the one's reads go on while the
// other's writes do. read_at(block, length, offset) reads exactly length bytes and
// write_at(block, length, offset) writes them, false when the system refuses. The thread is
// joined before this returns; without room for its block or a thread the calling thread copies
// alone.
template <typename ReadAt, typename WriteAt>
file_copy copy_blocks_at_places(file_offset size, file_offset base, ReadAt read_at, WriteAt write_at)
{
    const std::unique_ptr<char[]> first(new (std::nothrow) char[copy_block_size]);
    if (!first)
        return file_copy::not_done;
    std::atomic<file_offset> next{0};
    std::atomic<bool> broke{false}, wrote{false};
    auto copy_blocks = [&](char *block) noexcept {
        constexpr auto block_size = static_cast<file_offset>(copy_block_size);
        while (!broke.load()) {
            const file_offset at = next.fetch_add(block_size);
            if (at >= size)
                return;
            const auto length = static_cast<std::size_t>(std::min(block_size, size - at));
            if (!read_at(block, length, at)) {
                broke = true;
                return;
            }
            wrote = true;
            if (!write_at(block, length, base + at)) {
                broke = true;
                return;
            }
        }
    };
    std::unique_ptr<char[]> second;
    std::thread helper;
    if (size > static_cast<file_offset>(copy_block_size)) {
        second.reset(new (std::nothrow) char[copy_block_size]);
        try {
            if (second)
                helper = std::thread(copy_blocks, second.get());
        } catch (...) {
            // No thread: the calling thread copies every block.
        }
    }
    copy_blocks(first.get());
    if (helper.joinable())
        helper.join();
    if (!broke)
        return file_copy::done;
    return wrote ? file_copy::failed : file_copy::not_done;
}

}  // namespace

#if !defined(_WIN32)

namespace {

bool read_at(int from, char *block, std::size_t length, file_offset at)
{
    return move_whole(length, at, [&](std::size_t done, std::size_t count, file_offset place) -> std::int64_t {
        ssize_t got = 0;
        do
            got = pread(from, block + done, count, static_cast<off_t>(place));
        while (got < 0 && errno == EINTR);
        return got;
    });
}

bool write_at(int to, const char *block, std::size_t length, file_offset at)
{
    return move_whole(length, at, [&](std::size_t done, std::size_t count, file_offset place) -> std::int64_t {
        ssize_t put = 0;
        do
            put = pwrite(to, block + done, count, static_cast<off_t>(place));
        while (put < 0 && errno == EINTR);
        return put;
    });
}

void reserve_room_at(int file, off_t at, off_t length) noexcept
{
#if defined(__linux__)
    // Unwritten room beyond the end, the file's size kept: the writes then find their blocks
    // made instead of making them page by page.
    if (length > 0)
        (void)fallocate(file, FALLOC_FL_KEEP_SIZE, at, length);
#else
    (void)file, (void)at, (void)length;
#endif
}

// The rest of one file appended to another that takes no writes at given places (a pipe, a file
// opened for appending), through a buffer of its own, one block after the other.
file_copy copy_in_turn(int from, int to)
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

// A file of `size` bytes appended to another at its position, at their places, and the
// position moved past it.
file_copy copy_at_places(int from, int to, off_t size)
{
    const off_t base = lseek(to, 0, SEEK_CUR);
    const int flags = fcntl(to, F_GETFL);
    if (base < 0 || flags < 0 || (flags & O_APPEND) != 0)
        return copy_in_turn(from, to);
    if (size > static_cast<off_t>(copy_block_size))
        reserve_room_at(to, base, size);
    const file_copy copied = copy_blocks_at_places(
        size, base, [from](char *block, std::size_t length, file_offset at) { return read_at(from, block, length, at); },
        [to](const char *block, std::size_t length, file_offset at) { return write_at(to, block, length, at); });
    if (copied == file_copy::done && lseek(to, base + size, SEEK_SET) < 0)
        return file_copy::failed;
    return copied;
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
    file_copy copied = file_copy::not_done;
    if (fstat(from, &source) == 0)
        copied = S_ISREG(source.st_mode) ? copy_at_places(from, fileno(to), source.st_size) : copy_in_turn(from, fileno(to));
    close(from);
    return copied;
}

void reserve_room(std::FILE *file, std::size_t length) noexcept
{
    const int descriptor = fileno(file);
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at >= 0)
        reserve_room_at(descriptor, at, static_cast<off_t>(length));
}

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

namespace {

// Positional reads and writes of handles opened for synchronous calls: each at its offset, the
// handle's own position left where the call ends.
OVERLAPPED place_at(file_offset at)
{
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(at));
    place.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(at) >> 32);
    return place;
}

bool read_at(HANDLE from, char *block, std::size_t length, file_offset at)
{
    return move_whole(length, at, [&](std::size_t done, std::size_t count, file_offset offset) -> std::int64_t {
        OVERLAPPED place = place_at(offset);
        DWORD got = 0;
        return ReadFile(from, block + done, static_cast<DWORD>(count), &got, &place) ? got : -1;
    });
}

bool write_at(HANDLE to, const char *block, std::size_t length, file_offset at)
{
    return move_whole(length, at, [&](std::size_t done, std::size_t count, file_offset offset) -> std::int64_t {
        OVERLAPPED place = place_at(offset);
        DWORD put = 0;
        return WriteFile(to, block + done, static_cast<DWORD>(count), &put, &place) ? put : -1;
    });
}

// A handle closed on every path out of a scope.
struct handle_closer {
    HANDLE handle;
    ~handle_closer() { CloseHandle(handle); }
};

}  // namespace

file_copy copy_file_into(std::FILE *to, const char *from_path)
{
    if (std::fflush(to) != 0)
        return file_copy::failed;
    // The bytes go to the system's handle of the stream, past the run-time's translation of line
    // ends: the file's own are copied as they stand. Only a file on disk takes writes at places.
    const auto into = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(to)));
    LARGE_INTEGER base{};
    if (into == INVALID_HANDLE_VALUE || GetFileType(into) != FILE_TYPE_DISK || !SetFilePointerEx(into, LARGE_INTEGER{}, &base, FILE_CURRENT))
        return file_copy::not_done;
    const wide_path wide(from_path);
    if (!wide)
        return file_copy::not_done;
    const HANDLE from = CreateFileW(wide.get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (from == INVALID_HANDLE_VALUE)
        return file_copy::not_done;
    const handle_closer closer{from};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(from, &size))
        return file_copy::not_done;
    const file_copy copied = copy_blocks_at_places(
        size.QuadPart, base.QuadPart,
        [from](char *block, std::size_t length, file_offset at) { return read_at(from, block, length, at); },
        [into](const char *block, std::size_t length, file_offset at) { return write_at(into, block, length, at); });
    LARGE_INTEGER end{};
    end.QuadPart = base.QuadPart + size.QuadPart;
    if (copied == file_copy::done && !SetFilePointerEx(into, end, nullptr, FILE_BEGIN))
        return file_copy::failed;
    return copied;
}

void reserve_room(std::FILE *, std::size_t) noexcept {}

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
