// What the fuzz targets share: a scratch directory made once per process, the input written to
// a file in it (the library's readers take paths), quiet messages and a host item list.
#ifndef RPTLINK_FUZZ_SUPPORT_H
#define RPTLINK_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "vrlista.h"

namespace rptlink::fuzz {

// The process's scratch directory: under $RPTLINK_FUZZ_TMP when set, else the system's
// temporary directory; removed when the process ends normally.
const std::filesystem::path &scratch_directory();

// A path in the scratch directory, as the library's callers pass it.
std::string scratch_file(std::string_view name);

// Writes bytes to path exactly; aborts when the file cannot be written (the run would test
// nothing).
void write_bytes(const std::string &path, std::string_view bytes);
std::string read_bytes(const std::string &path);

inline std::string_view as_text(const uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// An input that holds a template, a NUL byte and a report: both are written to their files. An
// input without a NUL byte is a report, and full_template is written as its template. True for
// the latter.
bool write_template_and_report(std::string_view input, std::string_view full_template,
                               const std::string &template_path, const std::string &report_path);

// Messages the library shows are formatted and then dropped; set once per process.
void silence_messages();

// Aborts with a one-line reason: a broken promise of the library, which the fuzzer reports
// as a crash with this input.
[[noreturn]] void fail(const char *what);
inline void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// True when a file of a call's own ("<stem>.<pid>-<n>.tmp" or ".rrr": scratch and part files,
// pages and documents not yet under their names) is left in the directory; no call leaves one.
bool own_files_left(const std::filesystem::path &directory);

// A host list that the library reads, deleted with the scope.
class host_list {
public:
    host_list() : handle_(list2_create()) { check(handle_ != 0, "list2_create failed"); }
    ~host_list() { list2_delete(handle_); }
    host_list(const host_list &) = delete;
    host_list &operator=(const host_list &) = delete;
    rl_list get() const { return handle_; }
    int length() const { return list2_length(handle_); }

private:
    rl_list handle_;
};

// Fills list with the item names of the fuzz corpus: items 1 to 40 carry names of every kind
// of item code (equipment, demolition, component, the bulk prefixes, one without a code); any
// other number has no name, and its bulk lines are taken whatever their code.
void fill_item_list(rl_list list);

// A byte position made from the input, from 0 to one past its end: where a walk starts that a
// host began at a position no earlier call gave it (the middle of a line, the end, beyond).
std::size_t arbitrary_position(std::string_view input);

// A navigation template that holds every piece, its block markers exactly as the host finds them.
extern const std::string_view full_navigation_template;

// What every navigation document made with the full template promises: its kind marker first,
// no scratch file left beside it, as many end markers as start markers (unless the report's own
// text holds markers), and every block named by a start marker line comes out by that name.
void check_navigation_document(const std::string &document, std::string_view report);

// Deletes a list and every list its entries' data words hold, as a host deletes the navigation
// tree the library hands it.
void delete_list_tree(rl_list list);

// Resets the state the library keeps between calls, so that every input starts alike; the area
// bulk flag of the item report scanner and the area bulk mode of the project report scanner as
// given.
void reset_library_state(bool area_bulk_flag = false, bool area_bulk_mode = false);

}  // namespace rptlink::fuzz

#endif
