// Helpers shared by the test programs: a scratch directory per test, files written as a
// Windows or a POSIX host writes them, captured user messages, host lists, and the builders of
// item report and project report fixtures (item_reports.h, project_reports.h).
#ifndef RPTLINK_TESTS_FIXTURES_H
#define RPTLINK_TESTS_FIXTURES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "item_reports.h"
#include "project_reports.h"
#include "vrlista.h"

namespace rptlink::testing {

enum class line_ends { lf, crlf };

// The line ends of the reports and templates that a host writes on this platform: a Windows
// host writes text files in text mode, so CRLF. Fixtures are written with them unless a test
// names others, so that positions and line tests are checked as the platform's hosts use them.
#if defined(_WIN32)
inline constexpr line_ends host_line_ends = line_ends::crlf;
#else
inline constexpr line_ends host_line_ends = line_ends::lf;
#endif

// A fresh directory for one test, removed when the test ends.
class scratch_directory {
public:
    scratch_directory();
    ~scratch_directory();
    scratch_directory(const scratch_directory &) = delete;
    scratch_directory &operator=(const scratch_directory &) = delete;

    const std::filesystem::path &path() const { return path_; }
    // The path of a file in the directory, as the library's callers pass it.
    std::string file(std::string_view name) const;
    // The directory with its trailing separator.
    std::string with_separator() const;

private:
    std::filesystem::path path_;
};

// Writes text to path byte for byte; with crlf every "\n" is written as "\r\n".
void write_file(const std::string &path, std::string_view text, line_ends ends = host_line_ends);
// The bytes of a file. Pages that the library writes in text mode hold "\r\n" on Windows.
std::string read_file(const std::string &path);
bool file_exists(const std::string &path);
// Writes each text at its byte offset, leaving holes before them that the file system does not
// store, so that a report of several GiB takes a few blocks. False, with no file left, where
// the file system would store the holes.
bool write_sparse_file(const std::string &path, const std::vector<std::pair<std::int64_t, std::string>> &parts);
std::vector<std::string> directory_entries(const std::filesystem::path &directory);
// The files of a call's own in a directory, named "<stem>.<pid>-<n><extension>" (scratch and
// part files, pages and documents before they take their names), which no call leaves behind.
std::vector<std::string> own_files_in(const std::filesystem::path &directory);

// text padded with blanks (or cut) to exactly width characters.
std::string pad(std::string_view text, std::size_t width);

// Sets an environment variable (null clears it) while it lives, then puts back the old value.
class scoped_environment_variable {
public:
    scoped_environment_variable(const char *name, const char *value);
    ~scoped_environment_variable();
    scoped_environment_variable(const scoped_environment_variable &) = delete;
    scoped_environment_variable &operator=(const scoped_environment_variable &) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// Makes a directory the current one while it lives, so that loads by a relative path put
// their part file there.
class scoped_current_directory {
public:
    explicit scoped_current_directory(const std::filesystem::path &directory)
        : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(directory);
    }
    ~scoped_current_directory()
    {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }
    scoped_current_directory(const scoped_current_directory &) = delete;
    scoped_current_directory &operator=(const scoped_current_directory &) = delete;

private:
    std::filesystem::path saved_;
};

// Collects every message the library shows while it lives.
class message_capture {
public:
    message_capture();
    ~message_capture();
    message_capture(const message_capture &) = delete;
    message_capture &operator=(const message_capture &) = delete;
    const std::vector<std::string> &messages() const;
};

// A list of the list library, deleted when the test ends.
class host_list {
public:
    host_list();
    explicit host_list(std::initializer_list<std::pair<std::string_view, uint64_t>> entries);
    ~host_list();
    host_list(const host_list &) = delete;
    host_list &operator=(const host_list &) = delete;

    rl_list handle() const { return handle_; }
    operator rl_list() const { return handle_; }
    std::vector<std::pair<std::string, uint64_t>> entries() const;
    std::vector<std::string> texts() const;

private:
    rl_list handle_;
};

// A text handed out by the page scanner or the bulk reader, released the way the host
// releases it (ruxext_free_item_page).
struct page_text_release {
    void operator()(char *text) const;
};
using page_text = std::unique_ptr<char, page_text_release>;

// The byte offset at which line index (from 0) of text starts once it is written with ends.
long line_offset(std::string_view text, std::size_t index, line_ends ends);
// The text as written with ends: "\n" becomes "\r\n" for crlf.
std::string with_line_ends(std::string_view text, line_ends ends);

// A document as the library writes it in text mode: "\r\n" line ends on Windows.
inline std::string as_written(std::string_view text)
{
#if defined(_WIN32)
    return with_line_ends(text, line_ends::crlf);
#else
    return std::string(text);
#endif
}

}  // namespace rptlink::testing

#endif
