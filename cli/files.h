// The files of a run: inputs checked before anything is written, outputs refused when they are
// an input, folders made as needed, and every output written under a name of its own in a
// staging folder, then moved into place, so that it appears complete or not at all.
#ifndef RPTLINK_CLI_FILES_H
#define RPTLINK_CLI_FILES_H

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system.h"

namespace rptlink::cli {

// The separator of the paths handed to the library: it finds a file's folder by the last
// backslash on Windows.
#if defined(_WIN32)
inline constexpr const char *separator = "\\";
#else
inline constexpr const char *separator = "/";
#endif

// Standard output in binary mode, for documents copied out as they are (no line end added on
// Windows).
void binary_standard_output();

// Fails (exit code no_input) with the system's reason unless path is a file that can be read;
// a folder is named as such. "-" (standard input) passes.
void require_input_file(const std::string &path, const char *what);

// An output and the inputs of a run: fails before anything is opened for writing when the output
// is one of them, by identity (device and inode, or the volume and file id), so that links and
// other spellings are caught. Inputs that are not there, and "-", are left out.
void refuse_output_over_inputs(const std::string &output, const std::vector<std::string> &inputs);

// Makes a folder and its parents; fails when the path, or a parent, exists and is not a folder,
// and on Windows when the path is no name a folder can have there (a device, a character no name
// may hold).
void make_folder(const std::string &path, const char *what);
// The folder a file goes into, made as needed ("." for a bare name).
std::string parent_folder_of(const std::string &file);

// The last part of a path, and that part without its extension.
std::string file_name_of(const std::string &path);
std::string stem_of(const std::string &path);

// A name of this process's own: "<base>.<pid>-<n>.tmp", n = 1, 2, ... within the run, the
// pattern the parent uses to remove a child's leftovers after it died. A long base is cut so
// that the name fits the system's limit of a name; the unique part stays whole.
std::string own_name(const std::string &base);
long process_id();

// A name that leaves room characters to spare under the system's limit of a name, for a file
// that the library writes under a name of its own beside it: a long stem is cut (at a
// character's start), the extension kept. A short name is returned as it is.
std::string name_with_room(const std::string &name, std::size_t room);

// Where an output goes. A file is replaced by a move; through a link, the file the link names
// is, and the link stays. Anything else (a device such as /dev/null, a pipe, standard output as
// /dev/stdout or /dev/fd/1, NUL on Windows), also through a link, is written into where it is.
// Fails before anything is written when the output is a folder, the name is too long, or on
// Windows a device or a name with a character no name may hold.
struct output_place {
    std::string path;  // the output, or the file a link there names
    bool in_place = false;
};
output_place place_of_output(const std::string &path);

// Whether an output is this process's standard output: "-", or a name of the file standard
// output is (/dev/stdout, /dev/fd/1, a link to it), so that what a run says goes to standard
// error instead of into the document.
bool is_standard_output(const std::string &path);

// An output written into where it is ("-": standard output, in binary mode), every write
// checked: a full device or a pipe without a reader fails the run with the system's reason.
class output_in_place {
public:
    explicit output_in_place(const std::string &path);
    ~output_in_place();
    output_in_place(const output_in_place &) = delete;
    output_in_place &operator=(const output_in_place &) = delete;
    void write(std::string_view bytes);
    void copy_from(const std::string &file);
    void close();

private:
    [[noreturn]] void fail(int error_number);
    std::string path_;
    std::FILE *file_ = nullptr;
};

// A folder of this run inside a parent folder ("<parent>/.rptlink.<pid>-<n>.tmp"), made
// exclusively and removed with everything in it when the object goes, unless its contents
// were moved out. Registered, so that an interrupt removes it too. What runs that ended left
// in the parent folder (their staging folders, earlier versions of report folders, copies of
// standard input) is removed first, once a run.
class staging_folder {
public:
    explicit staging_folder(const std::string &parent);
    ~staging_folder();
    staging_folder(const staging_folder &) = delete;
    staging_folder &operator=(const staging_folder &) = delete;
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return join_path(path_, name); }

private:
    std::string path_;
};

// Moves a finished file over its destination (an earlier output is replaced in one step). On
// Windows a move that another program refuses for a moment (a virus scanner or an indexer
// holding the file) is tried again for about a second; a file still held is named.
void move_into_place(const std::string &from, const std::string &to);

// Moves a finished page into folder under the first free name "<prefix><nnnnnn>.htm" from
// *number on, never over a file that is there; *number ends at the number taken. Returns the
// name taken.
std::string claim_page_name(const std::string &from, const std::string &folder, const std::string &prefix,
                            int *number);

// Replaces a finished folder's earlier version (when there is one) with it.
void swap_folder_into_place(const std::string &from, const std::string &to);

// Writes text to path through a staging folder beside it, moved into place when complete; "-"
// writes standard output, and what is no file (a device, a pipe) is written into in place.
void write_output(const std::string &path, const std::string &text);

// Copies standard input into a registered file of this run (removed at the end or on an
// interrupt) and returns its path, for the library calls that want a path.
std::string standard_input_as_file(const std::string &base);

// Removes a file or a folder tree, quietly.
void remove_quietly(const std::string &path);

// The paths that an interrupt removes: staging folders and copies of standard input.
void register_for_removal(const std::string &path);
void forget_for_removal(const std::string &path);
void remove_registered();

// What a dead child process left in the folders it wrote to: entries whose names hold
// ".<pid>-" and end in ".tmp" or ".rrr".
void remove_leftovers_of(long pid, const std::vector<std::string> &folders);

// Removes from folder, once a run, what runs that ended left there under the command line's own
// names (".rptlink.<pid>-<n>.tmp", ".rptlink-earlier.<pid>-<n>.tmp", "rptlink-input.<pid>-<n>.tmp")
// when no process of that id runs (or it is this one, which did not make it); said with -v.
void remove_leftovers_of_ended_runs(const std::string &folder);

// What the staging folders of running jobs in a folder hold so far, for progress: their pages
// and other files, and with sizes, their bytes.
struct staging_contents {
    std::size_t pages = 0, files = 0;
    std::uintmax_t bytes = 0;
};
staging_contents look_into_staging(const std::string &folder, bool sizes);

}  // namespace rptlink::cli

#endif
