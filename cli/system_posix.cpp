// The seam on POSIX systems: paths, arguments and text are the bytes as they are.
#include "system.h"

#include <climits>
#include <cstdlib>
#include <limits>

#include <sys/types.h>

namespace rptlink::cli {

std::filesystem::path to_path(const std::string &narrow) { return std::filesystem::path(narrow); }

std::string from_path(const std::filesystem::path &path) { return path.string(); }

std::string generic_from_path(const std::filesystem::path &path) { return path.generic_string(); }

std::vector<std::string> program_arguments(int argc, char **argv) { return {argv, argv + argc}; }

std::string program_file()
{
    // With a null buffer, realpath allocates the resolved path itself, so it is copied into a
    // string and then released with free. A failed call gives null, which becomes an empty result,
    // and free accepts null.
    char *resolved = realpath("/proc/self/exe", nullptr);
    const std::string file = resolved ? resolved : "";
    std::free(resolved);
    return file;
}

std::string join_path(const std::string &folder, const std::string &name) { return folder + "/" + name; }

std::string shown_path(std::string path) { return path; }

std::string with_system_line_ends(std::string text) { return text; }

void prepare_console() {}

void write_text(std::FILE *stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

bool seek_to(std::FILE *file, std::uint64_t offset)
{
    // The range is checked before the cast, because a larger offset would not survive it: with a
    // 32-bit off_t, 2147483648 is one past the maximum and is refused without moving the file.
    return offset <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) &&
           fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

}  // namespace rptlink::cli
