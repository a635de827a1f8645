#include "files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "system.h"
#include "voice.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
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
    std::fflush(stdout);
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
    if (error && !fs::is_directory(to_path(path)))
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
    return base + "." + std::to_string(process_id()) + "-" + std::to_string(next_own_number()) + ".tmp";
}

namespace {

// A folder of the run's own in parent, made under the first free own name of base (a folder
// left there by a run that died, under the same process id, is passed over), and registered
// for removal. Empty, with the system's reason in error, when it cannot be made.
std::string make_own_folder(const std::string &parent, const std::string &base, std::error_code &error)
{
    for (;;) {
        const std::string path = join_path(parent, own_name(base));
        if (fs::create_directory(to_path(path), error)) {
            register_for_removal(path);
            return path;
        }
        if (error)
            return {};
    }
}

// A path in parent under the first own name of base that nothing has.
std::string unused_own_path(const std::string &parent, const std::string &base)
{
    for (;;) {
        std::string path = join_path(parent, own_name(base));
        std::error_code error;
        if (!fs::exists(fs::symlink_status(to_path(path), error)))
            return path;
    }
}

}  // namespace

staging_folder::staging_folder(const std::string &parent)
{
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
    std::error_code error;
    fs::rename(to_path(from), to_path(to), error);
    if (error)
        throw failure(exit_code::failed, "cannot move the finished output into " + in_quotes(to) + ": " + error.message());
}

std::string claim_page_name(const std::string &from, const std::string &folder, const std::string &prefix, int *number)
{
    for (;; ++*number) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%06d.htm", prefix.c_str(), *number);
        const std::string to = join_path(folder, name);
#if defined(_WIN32)
        if (MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), 0))
            return name;
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            continue;
        throw failure(exit_code::failed, "cannot move a page into " + in_quotes(to) + ": Windows error " +
                                             std::to_string(error));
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
        fs::rename(to_path(to), to_path(earlier), error);
        if (error) {
            forget_for_removal(earlier);
            throw failure(exit_code::failed, "cannot replace the folder " + in_quotes(to) + ": " + error.message());
        }
    }
    fs::rename(to_path(from), to_path(to), error);
    if (error) {
        if (!earlier.empty())
            fs::rename(to_path(earlier), to_path(to), error);
        throw failure(exit_code::failed, "cannot move the finished folder into " + in_quotes(to) + ": " + error.message());
    }
    if (!earlier.empty()) {
        remove_quietly(earlier);
        forget_for_removal(earlier);
    }
}

void write_output(const std::string &path, const std::string &text)
{
    if (path == "-") {
        binary_standard_output();
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0)
            throw failure(exit_code::failed, "cannot write standard output: " + system_reason(errno));
        return;
    }
    const std::string folder = parent_folder_of(path);
    const std::string partial = unused_own_path(folder, file_name_of(path));
    register_for_removal(partial);
    {
        std::ofstream out(to_path(partial), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) {
            const int error_number = errno;
            remove_quietly(partial);
            forget_for_removal(partial);
            throw failure(exit_code::failed, "cannot write " + in_quotes(path) + ": " + system_reason(error_number));
        }
    }
    try {
        move_into_place(partial, path);
    } catch (...) {
        remove_quietly(partial);
        forget_for_removal(partial);
        throw;
    }
    forget_for_removal(partial);
    say_detail("wrote " + in_quotes(path));
}

std::string standard_input_as_file(const std::string &base)
{
    std::error_code error;
    fs::path temporary = fs::temp_directory_path(error);
    if (error)
        temporary = ".";
    // A folder of its own, so that what the library writes beside its input goes with it.
    const std::string folder = make_own_folder(from_path(temporary), "rptlink-input", error);
    if (folder.empty())
        throw failure(exit_code::failed, "cannot keep standard input in " + in_quotes(from_path(temporary)) + ": " +
                                             error.message());
    const std::string path = join_path(folder, base);
    std::ofstream out(to_path(path), std::ios::binary | std::ios::trunc);
    out << std::cin.rdbuf();
    if (!out.flush())
        throw failure(exit_code::failed, "cannot keep standard input in " + in_quotes(path) + ": " + system_reason(errno));
    return path;
}

void remove_quietly(const std::string &path)
{
    std::error_code ignored;
    fs::remove_all(to_path(path), ignored);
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

staging_contents look_into_staging(const std::string &folder, bool sizes)
{
    staging_contents found;
    std::error_code error;
    for (fs::directory_iterator entry(to_path(folder), error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = from_path(entry->path().filename());
        if (!name.starts_with(".rptlink.") || !name.ends_with(".tmp"))
            continue;
        std::error_code inner;
        for (fs::directory_iterator file(entry->path(), inner), last; !inner && file != last; file.increment(inner)) {
            const std::string file_name = from_path(file->path().filename());
            ++(file_name.ends_with(".htm") && file_name.size() == 12 ? found.pages : found.files);
            if (sizes) {
                std::error_code no_size;
                const std::uintmax_t size = file->file_size(no_size);
                if (!no_size)
                    found.bytes += size;
            }
        }
    }
    return found;
}

}  // namespace rptlink::cli
