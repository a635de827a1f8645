/*
 * Gives tests disposable inputs and cleans up after them. Scratch directories, environment
 * variables and list handles are tied to object lifetimes: constructors acquire or set,
 * destructors release or restore. Text is written and read back in binary mode, so line ends on
 * disk are exactly those asked for, and line_offset computes positions that match such files.
 * Captured messages sit in one process-wide list that all message_capture objects share.
 */
#include "fixtures.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "frame/platform.h"
#include "rptlink/rptlink.h"
#include "vrutil.h"

namespace rptlink::testing {

namespace {

std::filesystem::path scratch_root()
{
    // An empty variable counts as unset; otherwise the scratch paths would become relative to the
    // current directory.
    if (const char *root = std::getenv("RPTLINK_TEST_TMP"); root && *root)
        return root;
    return std::filesystem::temp_directory_path() / "rptlink-tests";
}

std::vector<std::string> &captured_messages()
{
    // Static because the message handler is a plain function, with no argument that could name the
    // capture it serves.
    static std::vector<std::string> messages;
    return messages;
}

void capture_message(const char *message) { captured_messages().push_back(message); }

}  // namespace

scratch_directory::scratch_directory()
{
    // Counts across the whole process, so two directories of one test stay apart: Suite.Case.0 and
    // Suite.Case.1.
    static std::atomic<unsigned> counter{0};
    // Null when no test is running, for instance in an object built during static initialization.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "scratch";
    // Parameterized tests have slashes in their names, which would create nested directories:
    // "Sizes/Suite.Case/3" becomes "Sizes_Suite.Case_3".
    for (char &c : name)
        if (c == '/' || c == '\\')
            c = '_';
    path_ = scratch_root() / (name + "." + std::to_string(counter++));
    // The counter restarts with each process, so an earlier run that was cut short may have left
    // files under this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

scratch_directory::~scratch_directory()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string scratch_directory::file(std::string_view name) const { return with_separator() + std::string(name); }

std::string scratch_directory::with_separator() const
{
    std::string directory = path_.string();
    if (directory.empty() || directory.back() != rptlink::directory_separator)
        directory.push_back(rptlink::directory_separator);
    return directory;
}

void write_file(const std::string &path, std::string_view text, line_ends ends)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A failure returns from this function only; the calling test runs on unless it checks for
    // fatal failures itself.
    ASSERT_TRUE(out) << "cannot write fixture " << path;
    if (ends == line_ends::lf) {
        out << text;
        return;
    }
    for (char c : text) {
        if (c == '\n')
            out << '\r';
        out << c;
    }
}

std::string read_file(const std::string &path)
{
    // A file that cannot be opened reads as an empty string, just like an empty file; file_exists
    // tells them apart.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string &path) { return std::filesystem::exists(path); }

namespace {

// The bytes the file system stores for a file; -1 when it cannot tell.
std::int64_t allocated_bytes(const std::string &path)
{
#if defined(_WIN32)
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    FILE_STANDARD_INFO info{};
    const BOOL known = GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info);
    CloseHandle(file);
    return known ? static_cast<std::int64_t>(info.AllocationSize.QuadPart) : -1;
#else
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return -1;
    // st_blocks counts units of 512 bytes, whatever the file system's own block size.
    return static_cast<std::int64_t>(status.st_blocks) * 512;
#endif
}

bool write_parts(const std::string &path, const std::vector<std::pair<std::int64_t, std::string>> &parts)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = true;
    // After the first failure the && chain skips the remaining parts, but the loop still ends at
    // the fclose below.
    for (const auto &[offset, text] : parts)
        written = written && rptlink::seek_offset(file, offset) &&
                  std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed even after a failed write; it also reports
    // errors from flushing buffered data.
    return std::fclose(file) == 0 && written;
}

// A file with holes is written only where a small one shows that holes are not stored.
bool stores_holes_sparsely(const std::string &path, std::int64_t limit)
{
    const std::int64_t allocated = allocated_bytes(path);
    return allocated >= 0 && allocated <= limit;
}

}  // namespace

bool write_sparse_file(const std::string &path, const std::vector<std::pair<std::int64_t, std::string>> &parts)
{
    // The probe is one byte behind a 64 MiB hole. Stored sparsely it takes a few blocks; stored in
    // full it far exceeds the 8 MiB limit, and the possibly much larger real file is never tried.
    constexpr std::int64_t probe_hole = 64 << 20;
    constexpr std::int64_t stored_at_most = 8 << 20;
    const std::string probe = path + ".probe";
    const bool sparse = write_parts(probe, {{probe_hole, "x"}}) && stores_holes_sparsely(probe, stored_at_most);
    std::remove(probe.c_str());
    if (!sparse)
        return false;
    // The limit covers the texts as well as the holes, so parts with more than 8 MiB of text yield
    // false even on a sparse file system.
    if (write_parts(path, parts) && stores_holes_sparsely(path, stored_at_most))
        return true;
    std::remove(path.c_str());
    return false;
}

std::vector<std::string> directory_entries(const std::filesystem::path &directory)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> own_files_in(const std::filesystem::path &directory)
{
    // regex_match needs the whole name to fit: "page.1234-7.tmp" does, "page.1234-7.tmp.bak" and
    // "page.tmp" do not.
    static const std::regex own_name(R"(.+\.[0-9]+-[0-9]+\.(tmp|rrr))");
    std::vector<std::string> own;
    for (const std::string &name : directory_entries(directory))
        if (std::regex_match(name, own_name))
            own.push_back(name);
    return own;
}

std::string pad(std::string_view text, std::size_t width)
{
    // substr stops at the end of a shorter text, so width 4 turns "ab" into "ab" plus two blanks
    // and "abcdef" into "abcd".
    std::string padded(text.substr(0, width));
    padded.resize(width, ' ');
    return padded;
}

namespace {

void set_environment(const std::string &name, const char *value)
{
#if defined(_WIN32)
    // An empty value removes the variable here, whereas setenv below keeps it as set but empty.
    _putenv_s(name.c_str(), value ? value : "");
#else
    if (value)
        setenv(name.c_str(), value, 1);
    else
        unsetenv(name.c_str());
#endif
}

}  // namespace

scoped_environment_variable::scoped_environment_variable(const char *name, const char *value) : name_(name)
{
    // Copied before the change, since setting the variable may invalidate the pointer from getenv.
    // An unset variable leaves saved_ empty, and the destructor then clears it.
    if (const char *old = std::getenv(name))
        saved_ = old;
    set_environment(name_, value);
}

scoped_environment_variable::~scoped_environment_variable()
{
    set_environment(name_, saved_ ? saved_->c_str() : nullptr);
}

message_capture::message_capture()
{
    // Starts each capture empty; a nested capture would therefore discard the outer one's
    // messages.
    captured_messages().clear();
    vrutil_set_message_handler(capture_message);
}

// Resets the handler to null instead of an earlier one, so captures must not overlap.
message_capture::~message_capture() { vrutil_set_message_handler(nullptr); }

const std::vector<std::string> &message_capture::messages() const { return captured_messages(); }

host_list::host_list() : handle_(list2_create()) {}

// Delegating first makes the object complete before the loop, so the destructor frees the list if
// an append throws.
host_list::host_list(std::initializer_list<std::pair<std::string_view, uint64_t>> entries) : host_list()
{
    for (const auto &[text, data] : entries)
        list2_append_to_end(handle_, std::string(text).c_str(), data);
}

host_list::~host_list() { list2_delete(handle_); }

std::vector<std::pair<std::string, uint64_t>> host_list::entries() const
{
    std::vector<std::pair<std::string, uint64_t>> result;
    for (int i = 0; i < list2_length(handle_); ++i) {
        // Reset for each item so that no value carries over from the one before.
        uint64_t data = 0;
        const char *text = list2_get_item(handle_, i, &data);
        result.emplace_back(text ? text : "", data);
    }
    return result;
}

std::vector<std::string> host_list::texts() const
{
    std::vector<std::string> result;
    for (const auto &entry : entries())
        result.push_back(entry.first);
    return result;
}

void page_text_release::operator()(char *text) const { ruxext_free_item_page(text); }

long line_offset(std::string_view text, std::size_t index, line_ends ends)
{
    long offset = 0;
    for (std::size_t line = 0; line < index; ++line) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return offset + static_cast<long>(text.size());
        offset += static_cast<long>(end + 1) + (ends == line_ends::crlf ? 1 : 0);
        text.remove_prefix(end + 1);
    }
    return offset;
}

std::string with_line_ends(std::string_view text, line_ends ends)
{
    std::string written;
    for (char c : text) {
        if (c == '\n' && ends == line_ends::crlf)
            written += '\r';
        written += c;
    }
    return written;
}

}  // namespace rptlink::testing
