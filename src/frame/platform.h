// What differs between the POSIX and the Windows builds: the directory separator and the
// unlocked character read. Nothing else in the library asks which platform it runs on.
#ifndef RPTLINK_FRAME_PLATFORM_H
#define RPTLINK_FRAME_PLATFORM_H

#include <cstdio>

namespace rptlink {

#if defined(_WIN32)
// Only the backslash separates directories, as the host writes its paths.
inline constexpr char directory_separator = '\\';
#else
inline constexpr char directory_separator = '/';
#endif

inline bool is_directory_separator(char c) { return c == directory_separator; }

inline int read_character(std::FILE *file)
{
#if defined(_WIN32)
    return _getc_nolock(file);
#else
    return getc_unlocked(file);
#endif
}

}  // namespace rptlink

#endif
