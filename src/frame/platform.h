// What differs between the POSIX and the Windows builds: the directory separators, the
// unlocked character read, streams on directories, the 64-bit stream positions, the system's
// copy between files, the process id, exclusive creation and the moves that claim or replace a
// name. Nothing else in the library asks which platform it runs on.
#ifndef RPTLINK_FRAME_PLATFORM_H
#define RPTLINK_FRAME_PLATFORM_H

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>

#include "fault_injection.h"

namespace rptlink {

#if defined(_WIN32)
// Only the backslash separates directories, as the host writes its paths.
inline constexpr char directory_separator = '\\';
#else
inline constexpr char directory_separator = '/';
#endif

inline bool is_directory_separator(char c) { return c == directory_separator; }

// Where a file's name starts in a path: the system's own separators, which on Windows are both
// the backslash and the slash.
#if defined(_WIN32)
inline constexpr const char *path_separators = "\\/";
#else
inline constexpr const char *path_separators = "/";
#endif

// True for a stream opened on a directory. POSIX systems open a directory for reading and then
// fail every read; the Windows run-time does not open one at all.
inline bool is_directory_stream(std::FILE *file)
{
#if defined(_WIN32)
    (void)file;
    return false;
#else
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
#endif
}

inline int read_character(std::FILE *file)
{
#if defined(_WIN32)
    return _getc_nolock(file);
#else
    return getc_unlocked(file);
#endif
}

// A byte offset into a file. 64 bits on every platform, so reports of 2 GiB and more are read
// whole even where `long` has 32 bits.
using file_offset = std::int64_t;

inline file_offset tell_offset(std::FILE *file)
{
#if defined(_WIN32)
    return _ftelli64(file);
#else
    return static_cast<file_offset>(ftello(file));
#endif
}

inline bool seek_offset(std::FILE *file, file_offset offset)
{
    if (injected_fault(fault_point::seek))
        return false;
#if defined(_WIN32)
    // A seek clears the end-of-file indicator; some run-times' fsetpos (which the 64-bit seek
    // is made of) leave it set, and a scan that seeks back after reaching the end would stop at
    // once. A read error stays recorded.
    std::fpos_t position = offset;
    if (std::fsetpos(file, &position) != 0)
        return false;
    if (!std::ferror(file))
        std::clearerr(file);
    return true;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// Appends the whole of the file at from_path to an open stream as it stands on disk, by the
// system's own copy between files where that moves whole pages, else in large blocks through a
// buffer of its own. not_done, with nothing written, where the system has no such copy or refuses
// these files; failed when the copy broke off midway.
enum class file_copy { done, not_done, failed };
file_copy copy_file_into(std::FILE *to, const char *from_path);

// The id of this process, as the system numbers it.
unsigned long process_id();

// Creates a file that is not there, opened for writing in text mode as fopen(path, "w") opens
// it; null when it cannot be. taken tells that the name was in use (by a file or anything else).
std::FILE *create_new_file(const char *path, bool &taken);

enum class move_outcome {
    moved,      // the file has its new name, the old one is gone
    linked,     // the file has its new name and still its old one (a link was made instead)
    taken,      // another file has the name: nothing moved
    held_open,  // the destination is in use and cannot be replaced: nothing moved
    failed,
};

// Gives a file a name that no file has, in one step that fails when one has it, also a file
// another process gave that name a moment ago: moved, linked, taken or failed.
move_outcome move_to_free_name(const char *from, const char *to);
// The same with a link beside the old name, for systems whose moves cannot refuse a taken name.
move_outcome link_to_free_name(const char *from, const char *to);
// Moves a file over another in one step, so that the other is replaced whole or not at all:
// moved, held_open (Windows, while a host holds the destination open) or failed.
move_outcome move_replacing(const char *from, const char *to);

}  // namespace rptlink

#endif
