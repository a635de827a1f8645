#include "files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "system.h"
#include "voice.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include "windows_names.h"
#else
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rptlink::cli {

namespace fs = std::filesystem;

namespace {

struct file_identity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const file_identity &) const = default;
};

std::optional<file_identity> identity_of(const std::string &path)
{
#if defined(_WIN32)
    HANDLE handle = CreateFileW(to_wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return file_identity{info.dwVolumeSerialNumber,
                         (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return file_identity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
#endif
}

std::vector<std::string> &registered()
{
    static std::vector<std::string> paths;
    return paths;
}

unsigned next_own_number()
{
    static unsigned number = 0;
    return ++number;
}

// The longest name of a folder entry, in bytes: Linux' limit. Windows counts 255 UTF-16 units,
// which a name of 255 bytes never exceeds.
constexpr std::size_t longest_name = 255;

// The first size bytes of text or fewer, ending before a character's continuation byte.
std::string_view cut_at_character(std::string_view text, std::size_t size)
{
    if (size >= text.size())
        return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    return text.substr(0, size);
}

// Refuses, before anything is written, a path that the system cannot take as a name of an
// output: on Windows a device or a name with a character no name may hold.
void require_usable_name(const std::string &path, bool folder)
{
#if defined(_WIN32)
    if (const std::string problem = windows_name_problem(path, folder); !problem.empty())
        throw failure(exit_code::usage, "cannot write " + in_quotes(path) + ": " + problem + ": name another output");
#else
    (void)path;
    (void)folder;
#endif
}

#if defined(_WIN32)

// A move that another program refuses for a moment: it holds the file (or a file in the folder)
// open, as a virus scanner or an indexer does with a new file.
bool held_by_another_program(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// Runs attempt until it succeeds, fails for another reason than a file held by another program,
// or about a second has passed, waiting 10, 20, 40 ... ms between the attempts. The last
// failure's error, or 0.
DWORD with_patience(const std::function<bool()> &attempt)
{
    DWORD waited = 0;
    for (DWORD wait = 10;; wait *= 2) {
        if (attempt())
            return 0;
        const DWORD error = GetLastError();
        if (!held_by_another_program(error) || waited >= 1000)
            return error;
        Sleep(std::min<DWORD>(wait, 1000 - waited));
        waited += std::min<DWORD>(wait, 1000 - waited);
    }
}

// A file that another program holds open, so that nothing can open it to remove it.
bool is_held(const std::string &path)
{
    HANDLE handle = CreateFileW(to_wide(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// The first file in a folder that another program holds open, or empty.
std::string held_file_in(const std::string &folder)
{
    std::error_code error;
    for (fs::recursive_directory_iterator entry(to_path(folder), error), end; !error && entry != end; entry.increment(error))
        if (entry->is_regular_file(error) && is_held(from_path(entry->path())))
            return from_path(entry->path());
    return {};
}

// Why a move failed: the file that another program holds, when one does ("it": the destination).
std::string why_not_moved(DWORD error, const std::string &held)
{
    const std::string reason = std::system_category().message(static_cast<int>(error));
    if (held.empty())
        return reason;
    return "another program has " + (held == "it" ? held : in_quotes(held)) + " open (" + reason + ")";
}

bool process_runs(long pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process, or not ours to look at
    DWORD code = 0;
    const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

#else

bool process_runs(long pid)
{
    if (kill(static_cast<pid_t>(pid), 0) != 0)
        return errno != ESRCH;
    // A process that ended and that its parent has not yet waited for (a zombie) runs no more.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const std::size_t name_end = line.rfind(')');
    return name_end == std::string::npos || line.compare(name_end, 3, ") Z") != 0;
}

#endif

}  // namespace

long process_id()
{
#if defined(_WIN32)
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

void binary_standard_output()
{
    flush_standard_output();
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

void require_input_file(const std::string &path, const char *what)
{
    if (path == "-")
        return;
    std::error_code error;
    const fs::file_status status = fs::status(to_path(path), error);
    if (error || !fs::exists(status))
        throw failure(exit_code::no_input, std::string("cannot open the ") + what + " " + in_quotes(path) + ": " +
                                               system_reason(error ? error.value() : ENOENT));
    if (fs::is_directory(status))
        throw failure(exit_code::no_input, std::string("the ") + what + " " + in_quotes(path) + " is a folder, not a file");
    errno = 0;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw failure(exit_code::no_input,
                      std::string("cannot open the ") + what + " " + in_quotes(path) + ": " + system_reason(errno));
    std::fclose(file);
}

void refuse_output_over_inputs(const std::string &output, const std::vector<std::string> &inputs)
{
    if (output == "-")
        return;
    const std::optional<file_identity> written = identity_of(output);
    if (!written)
        return;
    // A device or a pipe written into is no file to lose (a terminal is input and output alike).
    std::error_code error;
    const fs::file_status status = fs::status(to_path(output), error);
    if (!error && !fs::is_regular_file(status) && !fs::is_directory(status))
        return;
    for (const std::string &input : inputs) {
        if (input.empty() || input == "-")
            continue;
        if (identity_of(input) == written)
            throw failure(exit_code::usage, "the output " + in_quotes(output) + " is the input " + in_quotes(input) +
                                                ": name another output");
    }
}

void make_folder(const std::string &path, const char *what)
{
    require_usable_name(path, true);
    std::error_code error;
    if (fs::is_directory(to_path(path), error))
        return;
    // The first part of the path that is there must be a folder.
    for (fs::path part = to_path(path); !part.empty(); part = part.parent_path()) {
        if (fs::exists(part, error) && !fs::is_directory(part, error))
            throw failure(exit_code::failed, std::string("the ") + what + " " + in_quotes(path) + " cannot be made: " +
                                                 in_quotes(from_path(part)) + " exists and is not a folder");
        if (part == part.parent_path())
            break;
    }
    fs::create_directories(to_path(path), error);
    std::error_code unknown;
    if (error && !fs::is_directory(to_path(path), unknown))
        throw failure(exit_code::failed,
                      std::string("cannot make the ") + what + " " + in_quotes(path) + ": " + error.message());
    say_detail("made the folder " + in_quotes(path));
}

std::string parent_folder_of(const std::string &file)
{
    const fs::path parent = to_path(file).parent_path();
    if (parent.empty())
        return ".";
    make_folder(from_path(parent), "output folder");
    return from_path(parent);
}

std::string file_name_of(const std::string &path) { return from_path(to_path(path).filename()); }

std::string stem_of(const std::string &path) { return from_path(to_path(path).stem()); }

std::string own_name(const std::string &base)
{
    const std::string unique = "." + std::to_string(process_id()) + "-" + std::to_string(next_own_number()) + ".tmp";
    return std::string(cut_at_character(base, longest_name - unique.size())) + unique;
}

std::string name_with_room(const std::string &name, std::size_t room)
{
    if (name.size() + room <= longest_name)
        return name;
    const std::size_t dot = name.rfind('.');
    const std::string_view extension =
        dot == std::string::npos || dot == 0 || name.size() - dot > 16 ? std::string_view() : std::string_view(name).substr(dot);
    const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
    return std::string(cut_at_character(stem, longest_name - room - extension.size())) + std::string(extension);
}

bool is_standard_output(const std::string &path)
{
    if (path == "-")
        return true;
#if defined(_WIN32)
    return false;
#else
    struct stat out;
    if (fstat(STDOUT_FILENO, &out) != 0)
        return false;
    return identity_of(path) ==
           file_identity{static_cast<std::uint64_t>(out.st_dev), static_cast<std::uint64_t>(out.st_ino)};
#endif
}

output_place place_of_output(const std::string &path)
{
    require_usable_name(path, false);
#if defined(_WIN32)
    if (names_null_device(path))
        return {path, true};
#endif
    std::error_code error;
    fs::path at = to_path(path);
    bool followed = false;
    // A link is followed to the file it names (also a chain of links, relative or absolute).
    for (int hop = 0; hop < 40; ++hop) {
        const std::string text = generic_from_path(at);
        // Standard streams by name, and the open files of a process: no move can replace them.
        if (text.starts_with("/proc/") || text.starts_with("/dev/fd/") || text == "/dev/stdout" ||
            text == "/dev/stderr")
            return {path, true};
        if (!fs::is_symlink(fs::symlink_status(at, error)) || error)
            break;
        const fs::path target = fs::read_symlink(at, error);
        if (error)
            break;
        at = target.is_absolute() ? target : at.parent_path() / target;
        followed = true;
    }
    const fs::file_status status = fs::status(at, error);
    if (!error && fs::is_directory(status))
        throw failure(exit_code::failed, "cannot write " + in_quotes(path) + ": it is a folder, not a file");
    if (!error && fs::exists(status) && !fs::is_regular_file(status))
        return {path, true};
    // A path not followed stays as typed (a drive-relative or \\?\ form stays that form).
    const std::string written = followed ? from_path(at) : path;
    if (file_name_of(written).size() > longest_name)
        throw failure(exit_code::failed, "cannot write " + in_quotes(path) + ": " + system_reason(ENAMETOOLONG));
    return {written, false};
}

output_in_place::output_in_place(const std::string &path) : path_(path)
{
    if (path == "-") {
        binary_standard_output();
        file_ = stdout;
        return;
    }
    errno = 0;
#if defined(_WIN32)
    // The null device in any folder, also one that is not there.
    file_ = std::fopen(names_null_device(path) ? "NUL" : path.c_str(), "wb");
#else
    file_ = std::fopen(path.c_str(), "wb");
#endif
    if (!file_)
        fail(errno);
}

output_in_place::~output_in_place()
{
    if (file_ && file_ != stdout)
        std::fclose(file_);
}

void output_in_place::fail(int error_number)
{
    throw failure(exit_code::failed, (path_ == "-" ? std::string("cannot write standard output")
                                                   : "cannot write " + in_quotes(path_)) +
                                         ": " + system_reason(error_number ? error_number : EIO));
}

void output_in_place::write(std::string_view bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        fail(errno);
}

void output_in_place::copy_from(const std::string &file)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in)
        throw failure(exit_code::failed, "cannot read the written document back: " + system_reason(errno));
    std::vector<char> block(1 << 20);
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), in.get())) > 0;)
        write(std::string_view(block.data(), got));
}

void output_in_place::close()
{
    errno = 0;
    if (std::fflush(file_) != 0)
        fail(errno);
    if (file_ == stdout)
        return;
    std::FILE *file = std::exchange(file_, nullptr);
    if (std::fclose(file) != 0)
        fail(errno);
}

namespace {

// A folder of the run's own in parent, made under the first free own name of base (a folder
// left there by a run that died, under the same process id, is passed over), and registered
// for removal. Empty, with the system's reason in error, when it cannot be made.
std::string make_own_folder(const std::string &parent, const std::string &base, std::error_code &error)
{
    // Only a name that is taken (by a folder or a file) moves on to the next number; a creation
    // that fails for any other reason ends here, with its reason.
    for (int tries = 0; tries < 10000; ++tries) {
        const std::string path = join_path(parent, own_name(base));
        if (fs::create_directory(to_path(path), error)) {
            register_for_removal(path);
            return path;
        }
        if (error && error != std::errc::file_exists)
            return {};
    }
    error = std::make_error_code(std::errc::file_exists);
    return {};
}

// A path in parent under the first own name of base that nothing has; fails with the system's
// reason when it cannot tell.
std::string unused_own_path(const std::string &parent, const std::string &base)
{
    for (int tries = 0; tries < 10000; ++tries) {
        std::string path = join_path(parent, own_name(base));
        std::error_code error;
        const fs::file_status status = fs::symlink_status(to_path(path), error);
        if (error && error != std::errc::no_such_file_or_directory)
            throw failure(exit_code::failed, "cannot write in the folder " + in_quotes(parent) + ": " + error.message());
        if (!fs::exists(status))
            return path;
    }
    throw failure(exit_code::failed, "cannot write in the folder " + in_quotes(parent) + ": " + system_reason(EEXIST));
}

bool is_registered(const std::string &path)
{
    const auto &paths = registered();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The process whose run made a folder entry under one of the command line's own names
// ("<base>.<pid>-<n>.tmp"), or 0.
long maker_of(std::string_view name)
{
    if (!name.ends_with(".tmp"))
        return 0;
    name.remove_suffix(4);
    for (std::string_view base : {".rptlink.", ".rptlink-earlier.", "rptlink-input."}) {
        if (!name.starts_with(base))
            continue;
        const std::string_view unique = name.substr(base.size());
        const std::size_t dash = unique.find('-');
        const auto digits = [](std::string_view text) {
            return !text.empty() && text.size() < 10 &&
                   std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (dash == std::string_view::npos || !digits(unique.substr(0, dash)) || !digits(unique.substr(dash + 1)))
            return 0;
        return std::stol(std::string(unique.substr(0, dash)));
    }
    return 0;
}

}  // namespace

staging_folder::staging_folder(const std::string &parent)
{
    remove_leftovers_of_ended_runs(parent);
    std::error_code error;
    path_ = make_own_folder(parent, ".rptlink", error);
    if (path_.empty())
        throw failure(exit_code::failed, "cannot write in the folder " + in_quotes(parent) + ": " + error.message());
}

staging_folder::~staging_folder()
{
    remove_quietly(path_);
    forget_for_removal(path_);
}

void move_into_place(const std::string &from, const std::string &to)
{
#if defined(_WIN32)
    const DWORD error =
        with_patience([&] { return MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0; });
    if (error)
        throw failure(exit_code::failed,
                      "cannot replace " + in_quotes(to) + ": " +
                          why_not_moved(error, !held_by_another_program(error) ? ""
                                               : is_held(to)                   ? "it"
                                               : is_held(from)                 ? from
                                                                               : ""));
#else
    std::error_code error;
    fs::rename(to_path(from), to_path(to), error);
    if (error)
        throw failure(exit_code::failed, "cannot move the finished output into " + in_quotes(to) + ": " + error.message());
#endif
}

std::string claim_page_name(const std::string &from, const std::string &folder, const std::string &prefix, int *number)
{
    for (;; ++*number) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%06d.htm", prefix.c_str(), *number);
        const std::string to = join_path(folder, name);
#if defined(_WIN32)
        const DWORD error = with_patience([&] { return MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), 0) != 0; });
        if (!error)
            return name;
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            continue;
        throw failure(exit_code::failed, "cannot move a page into " + in_quotes(to) + ": " +
                                             why_not_moved(error, is_held(from) ? from : ""));
#else
        // A hard link is made only when the name is free, so two runs never take one page.
        if (link(from.c_str(), to.c_str()) == 0) {
            unlink(from.c_str());
            return name;
        }
        if (errno == EEXIST)
            continue;
        throw failure(exit_code::failed, "cannot move a page into " + in_quotes(to) + ": " + system_reason(errno));
#endif
    }
}

namespace {

// Renames a folder to a name that nothing has; fails with why (on Windows after a while, naming
// the file another program holds in it).
void move_folder(const std::string &from, const std::string &to, const std::string &what)
{
#if defined(_WIN32)
    const DWORD error = with_patience([&] { return MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), 0) != 0; });
    if (error)
        throw failure(exit_code::failed, what + ": " + why_not_moved(error, held_file_in(from)));
#else
    std::error_code error;
    fs::rename(to_path(from), to_path(to), error);
    if (error)
        throw failure(exit_code::failed, what + ": " + error.message());
#endif
}

// Removes a folder of the run's own; what another program holds open stays, said in a note (a
// later run removes it, once this process has ended).
void remove_earlier_folder(const std::string &earlier, const std::string &of)
{
    std::error_code error;
    fs::remove_all(to_path(earlier), error);
#if defined(_WIN32)
    if (error && with_patience([&] {
            fs::remove_all(to_path(earlier), error);
            if (error)
                SetLastError(ERROR_SHARING_VIOLATION);
            return !error;
        }) != 0) {
        const std::string held = held_file_in(earlier);
        say_note("the earlier version of " + in_quotes(of) + " stays in " + in_quotes(earlier) +
                 (held.empty() ? ": " + error.message() : ": another program has " + in_quotes(held) + " open") +
                 " (a later run removes it)");
    }
#else
    (void)of;
#endif
    forget_for_removal(earlier);
}

}  // namespace

void swap_folder_into_place(const std::string &from, const std::string &to)
{
    std::error_code error;
    std::string earlier;
    if (fs::exists(to_path(to), error)) {
        if (!fs::is_directory(to_path(to), error))
            throw failure(exit_code::failed, in_quotes(to) + " exists and is not a folder");
        earlier = from_path(to_path(to).parent_path());
        earlier = unused_own_path(earlier.empty() ? std::string(".") : earlier, ".rptlink-earlier");
        register_for_removal(earlier);
        try {
            move_folder(to, earlier, "cannot replace the folder " + in_quotes(to));
        } catch (...) {
            forget_for_removal(earlier);
            throw;
        }
    }
    try {
        move_folder(from, to, "cannot move the finished folder into " + in_quotes(to));
    } catch (...) {
        if (!earlier.empty())
            fs::rename(to_path(earlier), to_path(to), error);
        throw;
    }
    if (!earlier.empty())
        remove_earlier_folder(earlier, to);
}

void write_output(const std::string &path, const std::string &text)
{
    const output_place place = path == "-" ? output_place{path, true} : place_of_output(path);
    if (place.in_place) {
        output_in_place out(path);
        out.write(text);
        out.close();
    } else {
        const staging_folder staging(parent_folder_of(place.path));
        const std::string partial = staging.file(name_with_room(file_name_of(place.path), 0));
        std::ofstream out(to_path(partial), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush())
            throw failure(exit_code::failed, "cannot write " + in_quotes(path) + ": " + system_reason(errno));
        out.close();
        move_into_place(partial, place.path);
    }
    if (path != "-")
        say_detail("wrote " + in_quotes(path));
}

std::string standard_input_as_file(const std::string &base)
{
    std::error_code error;
    fs::path temporary = fs::temp_directory_path(error);
    if (error)
        temporary = ".";
    remove_leftovers_of_ended_runs(from_path(temporary));
    // A folder of its own, so that what the library writes beside its input goes with it.
    const std::string folder = make_own_folder(from_path(temporary), "rptlink-input", error);
    if (folder.empty())
        throw failure(exit_code::failed, "cannot keep standard input in " + in_quotes(from_path(temporary)) + ": " +
                                             error.message());
    const std::string path = join_path(folder, base);
    std::ofstream out(to_path(path), std::ios::binary | std::ios::trunc);
    // Copied a buffer at a time: an empty standard input gives an empty file (inserting an empty
    // stream buffer would count as a failed write), which the commands then name as empty.
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);  // the report's bytes as given, CR and Ctrl-Z included
#endif
    std::vector<char> buffer(1 << 16);
    while (out && std::cin.read(buffer.data(), static_cast<std::streamsize>(buffer.size())).gcount() > 0)
        out.write(buffer.data(), std::cin.gcount());
    if (std::cin.bad())
        throw failure(exit_code::no_input, "cannot read standard input: " + system_reason(errno));
    if (!out.flush())
        throw failure(exit_code::failed, "cannot keep standard input in " + in_quotes(path) + ": " + system_reason(errno));
    show_as_standard_input(path);
    return path;
}

void remove_quietly(const std::string &path)
{
    std::error_code ignored;
    fs::remove_all(to_path(path), ignored);
#if defined(_WIN32)
    // Windows removes no folder that another process has open for a moment (the parent counting
    // a child's pages for progress, a virus scanner): it is tried again once that lets go.
    for (DWORD wait = 10; wait <= 320 && fs::exists(to_path(path), ignored); wait *= 2) {
        Sleep(wait);
        fs::remove_all(to_path(path), ignored);
    }
#endif
}

void register_for_removal(const std::string &path) { registered().push_back(path); }

void forget_for_removal(const std::string &path)
{
    auto &paths = registered();
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}

void remove_registered()
{
    for (const std::string &path : registered())
        remove_quietly(path);
    registered().clear();
}

void remove_leftovers_of(long pid, const std::vector<std::string> &folders)
{
    const std::string mark = "." + std::to_string(pid) + "-";
    for (const std::string &folder : folders) {
        std::error_code error;
        for (fs::directory_iterator entry(to_path(folder), error), end; !error && entry != end; entry.increment(error)) {
            const std::string name = from_path(entry->path().filename());
            if (name.find(mark) != std::string::npos && (name.ends_with(".tmp") || name.ends_with(".rrr")))
                remove_quietly(from_path(entry->path()));
        }
    }
}

void remove_leftovers_of_ended_runs(const std::string &folder)
{
    static std::set<std::string> cleared;
    if (!cleared.insert(folder).second)
        return;
    std::error_code error;
    for (fs::directory_iterator entry(to_path(folder), error), end; !error && entry != end; entry.increment(error)) {
        const long pid = maker_of(from_path(entry->path().filename()));
        if (pid <= 0)
            continue;
        // This process did not make what it has not registered: a run before it had its id.
        const std::string path = join_path(folder, from_path(entry->path().filename()));
        if (pid == process_id() ? is_registered(path) : process_runs(pid))
            continue;
        std::error_code refused;
        fs::remove_all(to_path(path), refused);
        if (!refused)
            say_detail("removed " + in_quotes(path) + ", which a run that ended (process " + std::to_string(pid) +
                       ") left");
    }
}

namespace {

// A page's name as the library makes it: two letters, six digits, ".htm".
bool is_page_name(std::string_view name)
{
    return name.size() == 12 && name.ends_with(".htm") && std::isalpha(static_cast<unsigned char>(name[0])) &&
           std::isalpha(static_cast<unsigned char>(name[1])) &&
           std::all_of(name.begin() + 2, name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; });
}

// Counts a folder's files, then those of its folders: a page that moves meanwhile from a folder
// inside into the folder itself (a convert's pages out of the split's own staging folder) is
// counted once at most.
void count_files(const fs::path &folder, bool sizes, staging_contents &found)
{
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code gone;  // a file moved on meanwhile is no reason to stop looking
        if (entry->is_directory(gone)) {
            folders.push_back(entry->path());
            continue;
        }
        ++(is_page_name(from_path(entry->path().filename())) ? found.pages : found.files);
        if (sizes) {
            const std::uintmax_t size = entry->file_size(gone);
            if (!gone)
                found.bytes += size;
        }
    }
    for (const fs::path &inner : folders)
        count_files(inner, sizes, found);
}

}  // namespace

staging_contents look_into_staging(const std::string &folder, bool sizes)
{
    staging_contents found;
    std::error_code error;
    for (fs::directory_iterator entry(to_path(folder), error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = from_path(entry->path().filename());
        if (name.starts_with(".rptlink.") && name.ends_with(".tmp"))
            count_files(entry->path(), sizes, found);
    }
    return found;
}

}  // namespace rptlink::cli
