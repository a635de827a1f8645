// Helpers shared by the test programs: a scratch directory per test, files written as a
// Windows or a POSIX host writes them, captured user messages and host lists.
#ifndef RPTLINK_TESTS_FIXTURES_H
#define RPTLINK_TESTS_FIXTURES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vrlista.h"

namespace rptlink::testing {

enum class line_ends { lf, crlf };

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
void write_file(const std::string &path, std::string_view text, line_ends ends = line_ends::lf);
std::string read_file(const std::string &path);
bool file_exists(const std::string &path);
std::vector<std::string> directory_entries(const std::filesystem::path &directory);

// Lines joined with "\n" after each, the usual way to build a fixture report.
std::string lines(std::initializer_list<std::string_view> rows);
// text padded with blanks (or cut) to exactly width characters.
std::string pad(std::string_view text, std::size_t width);
// text placed at column in a line of blanks.
std::string at_column(std::size_t column, std::string_view text, std::string line = {});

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

}  // namespace rptlink::testing

#endif
