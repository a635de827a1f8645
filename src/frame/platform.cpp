#include "platform.h"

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

unsigned long process_id() { return GetCurrentProcessId(); }

std::FILE *create_new_file(const char *path, bool &taken)
{
    // Text mode, as fopen's "w"; the handle is not inherited by programs the host starts.
    const int descriptor = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    taken = descriptor < 0 && errno == EEXIST;
    if (descriptor < 0)
        return nullptr;
    std::FILE *file = _fdopen(descriptor, "w");
    if (!file) {
        _close(descriptor);
        DeleteFileA(path);
    }
    return file;
}

namespace {

bool name_taken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

}  // namespace

move_outcome move_to_free_name(const char *from, const char *to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name in use.
    if (MoveFileExA(from, to, 0))
        return move_outcome::moved;
    return name_taken(GetLastError()) ? move_outcome::taken : move_outcome::failed;
}

move_outcome link_to_free_name(const char *from, const char *to)
{
    if (CreateHardLinkA(to, from, nullptr))
        return move_outcome::linked;
    return name_taken(GetLastError()) ? move_outcome::taken : move_outcome::failed;
}

move_outcome move_replacing(const char *from, const char *to)
{
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING))
        return move_outcome::moved;
    // A destination that another program holds open without sharing its deletion.
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
        error == ERROR_USER_MAPPED_FILE)
        return move_outcome::held_open;
    return move_outcome::failed;
}

#else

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
