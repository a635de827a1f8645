// What differs between the POSIX and the Windows builds: the directory separators, the
// unlocked character read, streams on directories, the 64-bit stream positions, the system's
// copy between files, the process id, exclusive creation, the moves that claim or replace a
// name, the limits of names and the encoding of paths. Nothing else in the library asks which
// platform it runs on.
//
// Paths reach the library as narrow texts. On Windows they are in the code page of the system's
// narrow file calls (the ANSI code page, or UTF-8 where the process's code page is UTF-8), and
// every file the library opens, moves, links, removes or looks at goes through that one
// conversion: the C run-time's narrow calls, or the wide calls with the path converted as those
// convert it (system_path), never the standard library's own guess at an encoding.
#ifndef RPTLINK_FRAME_PLATFORM_H
#define RPTLINK_FRAME_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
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

// The longest name of one file, without its directory: 255 bytes on Linux (NAME_MAX), 255
// UTF-16 units on Windows, where a narrow name never has fewer bytes than it has units.
inline constexpr std::size_t longest_file_name = 255;

// Where text may be cut so that its first `at` bytes (or fewer) stay whole characters of the
// encoding paths have: the largest such length, at most at.
std::size_t character_boundary(std::string_view text, std::size_t at) noexcept;

// How many characters of the name after the end of path would exceed the system's limit of a
// whole path (Windows without long paths: 259 UTF-16 units after the path is made absolute),
// for a name of name_units units; 0 where there is no such limit or the path is within it.
std::size_t path_units_over_limit(const char *path, std::size_t name_units) noexcept;

// The text of a path as the system's file calls take it (std::filesystem::path's own), for the
// standard library's file system calls: converted as the C run-time's narrow calls convert it.
#if defined(_WIN32)
using native_path = std::wstring;
#else
using native_path = std::string;
#endif
native_path system_path(const std::string &path);
// The narrow path of a native one; false (and nothing in out) when it holds a character the
// narrow encoding cannot express.
bool narrow_path(const native_path &path, std::string &out);

// True when a file or anything else has the name.
bool name_exists(const char *path) noexcept;

// Removes a file; false when the system refuses.
bool remove_file(const char *path) noexcept;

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

// Whether the full blocks of a document's files are written by a thread of their own while the
// caller fills the next. On Windows the run-time turns every line end into two as it writes (text
// mode), work that the thread takes off the caller; on Linux a write is the kernel's copy alone,
// and handing each block to another processor costs more than the write.
#if defined(_WIN32)
inline constexpr bool blocks_written_by_thread = true;
#else
inline constexpr bool blocks_written_by_thread = false;
#endif

// Appends the whole of the file at from_path to an open stream as it stands on disk, byte for
// byte, past the stream's own text translation, in large blocks. Where the stream's file takes
// writes at given places (a file on disk), its blocks are read and written by the calling thread
// and one more at once, each at its place, the room for all of them made on disk first; else
// (a pipe) one after the other. not_done, with nothing written, where the system refuses these
// files or the copy cannot begin; failed when it broke off midway.
enum class file_copy { done, not_done, failed };
file_copy copy_file_into(std::FILE *to, const char *from_path);

// Makes room on disk for the next `length` bytes written at a stream's position, ahead of the
// writes, which then go faster, where the system can (Linux); the file's size and text stay as
// they are, and a file or system that cannot is left as it is.
void reserve_room(std::FILE *file, std::size_t length) noexcept;

// The id of this process, as the system numbers it.
unsigned long process_id();

// Creates a file that is not there, opened for writing in text mode as fopen(path, "w") opens
// it; null when it cannot be. taken tells that the name was in use (by a file or anything else):
// only a name that is there, so that a caller that goes on to the next name ends.
std::FILE *create_new_file(const char *path, bool &taken);

enum class move_outcome {
    moved,      // the file has its new name, the old one is gone
    linked,     // the file has its new name and still its old one (a link was made instead)
    taken,      // another file has the name: nothing moved
    held_open,  // the destination is in use and cannot be replaced: nothing moved
    failed,
};

// Gives a file a name that no file has, in one step that fails when one has it, also a file
// another process gave that name a moment ago: moved, linked, taken or failed. On Windows a move
// that the system refuses for a moment (a virus scanner or an indexer holding the file: a
// sharing, access or lock violation) is tried again for about a second, waiting longer each
// time, before it fails.
move_outcome move_to_free_name(const char *from, const char *to);
// The same with a link beside the old name, for systems whose moves cannot refuse a taken name.
move_outcome link_to_free_name(const char *from, const char *to);
// Moves a file over another in one step, so that the other is replaced whole or not at all:
// moved, held_open (Windows, while a host holds the destination open, still after about a
// second of tries as above) or failed.
move_outcome move_replacing(const char *from, const char *to);

}  // namespace rptlink

#endif
