// The command line's seam to the operating system: how paths, arguments and console text are
// encoded, and how a path is joined. Everything else of the command line holds a path as one
// narrow string in the program's code page, the same string the library is handed and opens:
// UTF-8 on POSIX systems and on Windows from version 1903 on (the program's manifest asks for
// the UTF-8 code page and long paths), the ANSI code page on earlier Windows.
#ifndef RPTLINK_CLI_SYSTEM_H
#define RPTLINK_CLI_SYSTEM_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rptlink::cli {

// A narrow path as the file system's path and back. std::filesystem::path's own conversion of
// a std::string is not the code page's on Windows (it takes bytes as Latin-1 there), so every
// conversion of the command line goes through these two.
std::filesystem::path to_path(const std::string &narrow);
std::string from_path(const std::filesystem::path &path);
// The same with '/' between the parts on every system, for paths compared or stored as text.
std::string generic_from_path(const std::filesystem::path &path);

// The program's arguments in the narrow code page: on Windows taken from the UTF-16 command line
// the system gives (argv is already converted, and lossy, there). Fails with a one-line message
// naming an argument that the code page cannot express.
std::vector<std::string> program_arguments(int argc, char **argv);

// The program's own file, for starting it again as a child process.
std::string program_file();

// A folder and a name in it, with the system's separator; on Windows a folder that already ends
// in one, and a drive-relative folder ("Z:"), get none.
std::string join_path(const std::string &folder, const std::string &name);

// A path with the system's separators, as messages show it ("out/a" is "out\a" on Windows).
std::string shown_path(std::string path);

// Text with the system's line ends: on Windows, "\r\n" for every "\n" that is not one already;
// elsewhere the text as it is.
std::string with_system_line_ends(std::string text);

// Standard output on a console shows the narrow bytes that the program prints as the characters
// they stand for (on Windows: the console takes the program's code page while it runs).
void prepare_console();

// Writes text to a standard stream: a console gets it as the characters it stands for (the
// console's own API on Windows), anything else the narrow bytes.
void write_text(std::FILE *stream, std::string_view text);

// Moves a file's position to a byte offset from its start (beyond 2 GiB too); false when it cannot.
bool seek_to(std::FILE *file, std::uint64_t offset);

#if defined(_WIN32)
// A narrow string of the program's code page as the UTF-16 that Windows' own calls take.
std::wstring to_wide(std::string_view narrow);
#endif

}  // namespace rptlink::cli

#endif
