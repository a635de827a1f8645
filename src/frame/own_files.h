// The files a call writes for itself, and the moves that give them their names.
//
// Every file that a call writes under a name that is not yet the output's own is named
// "<stem>.<pid>-<n><extension>": the stem is the name the file stands in for, without its
// extension ("leaf", "P000105", "IT000007") or whole for a document ("report.htm"); pid is this
// process's id in decimal, and n the first of 1, 2, 3 ... whose name is free, the file being
// created exclusively; a stem too long for the system's limits is cut at its end (own_file_name).
// No two calls, in this process or in others at the same time, write one
// file, and a file the user keeps under the plain name ("leaf.rrr", "P000001.tmp") is never
// touched. Each such file is removed on every way out of the call, unless it was moved to its
// output's name; a host may remove those of a process that died:
//
//   leaf.4242-1.rrr, ruxleaf.4242-1.rrr          scratch files of the whole-report documents
//   P000105.4242-1.tmp, M000105..., B000105...   part files of a page split
//   IT000007.4242-1.tmp, CP000007.4242-1.tmp     a page before it is claimed as IT000007.htm
//   report.htm.4242-1.tmp                        a document before it replaces report.htm
#ifndef RPTLINK_FRAME_OWN_FILES_H
#define RPTLINK_FRAME_OWN_FILES_H

#include <string>
#include <string_view>
#include <utility>

#include "files.h"

namespace rptlink {

// "<stem>.<pid>-<n><extension>", the name at the end of the stem cut, at a whole character, so
// that the file's name fits the system's limit of one name (longest_file_name) and, where the
// system has one, of a whole path; a stem whose directory alone leaves no room is kept whole.
std::string own_file_name(std::string_view stem, unsigned long n, std::string_view extension);
// Appends ".<pid>-<n><extension>" to a stem in place, cut as own_file_name cuts it: without an
// allocation when out has room for 48 more characters and the extension.
void append_own_file_suffix(std::string &out, unsigned long n, std::string_view extension);
// Removes a file of the call's own; a removal the system refuses leaves it on disk.
void remove_own_file(const char *path) noexcept;

// A file of the call's own on disk: removed when this goes out of scope, unless it was moved to
// a name of its output's.
class own_file {
public:
    own_file() = default;
    explicit own_file(std::string path) noexcept : path_(std::move(path)) {}
    own_file(own_file &&other) noexcept : path_(std::exchange(other.path_, std::string())) {}
    own_file &operator=(own_file &&other) noexcept
    {
        if (this != &other) {
            remove();
            path_ = std::exchange(other.path_, std::string());
        }
        return *this;
    }
    own_file(const own_file &) = delete;
    own_file &operator=(const own_file &) = delete;
    ~own_file() { remove(); }

    // Empty when the call owns no file here (any more).
    const std::string &path() const { return path_; }
    explicit operator bool() const { return !path_.empty(); }

    // Removes the file now; a removal the system refuses leaves it on disk, under its own name.
    void remove() noexcept;
    // The file has been moved to another name: there is nothing left to remove.
    void moved() noexcept { path_.clear(); }

private:
    std::string path_;
};

// A file of the call's own, just created, and open for writing.
struct new_own_file {
    own_file name;        // declared first, so that the file is closed before a removal
    output_file file;     // not open when no file could be created
    unsigned long n = 0;  // the number in its name
};

// Creates "<stem>.<pid>-<n><extension>" for n = 1, 2, ... until a name is free; any other
// failure than a name in use ends the search at once, with no file.
new_own_file create_own_file(std::string_view stem, std::string_view extension,
                             std::size_t buffer = output_file::buffer_size);

// Creates an empty file at path when nothing has that name: created; taken when a file is there
// (left as it is); failed when it cannot be created or something else (a directory) has the name.
enum class creation { created, taken, failed };
creation create_if_absent(const std::string &path);

// Gives a written, closed file the name `name` when no file has it: claimed, or taken (also by
// a file that another process gave that name a moment ago), the file left under its own name;
// failed when the system refuses the move.
enum class claim { claimed, taken, failed };
claim claim_name(own_file &file, const std::string &name);

// A whole file that appears complete or not at all: written under a name of its own beside its
// destination and moved over it when complete, so that a call that fails leaves an earlier file
// at the destination as it was. A destination that no move can replace is written in place: a
// device or a pipe (or a link to one) from the start, and on Windows a destination that a host
// still holds open after about a second of tries to move the file over it.
class whole_file {
public:
    static whole_file create(const std::string &destination, std::size_t buffer = output_file::buffer_size);

    explicit operator bool() const { return static_cast<bool>(file_); }
    output_file &file() { return file_; }

    // Closes the file and puts it in place; true when all of it is there. Otherwise the file of
    // the call's own is removed and the destination stays as it was (unless it is written in
    // place).
    bool complete();

private:
    own_file written_;         // none when the file is written in place
    output_file file_;         // closed before its own file is removed
    std::string destination_;  // where it goes: the destination, or the file a link there names
};

}  // namespace rptlink

#endif
