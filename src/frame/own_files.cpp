#include "own_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform.h"

namespace rptlink {

namespace {

// Cuts the name at the end of a stem (after its last separator) so that the name with a suffix
// of suffix_size characters fits the system's limits: of one name, and of a whole path where
// the system has one. Whole characters are cut from the end; a stem whose directory alone
// leaves no room for the suffix is left as it is, and its file cannot be made. No allocation.
void fit_stem(std::string &stem, std::size_t suffix_size) noexcept
{
    const std::size_t separator = stem.find_last_of(path_separators);
    const std::size_t name_start = separator == std::string::npos ? 0 : separator + 1;
    const std::string_view name = std::string_view(stem).substr(name_start);
    const std::size_t room = longest_file_name > suffix_size ? longest_file_name - suffix_size : 0;
    std::size_t kept = name.size() > room ? character_boundary(name, room) : name.size();
    stem.resize(name_start + kept);
    std::size_t over = path_units_over_limit(stem.c_str(), suffix_size);
    std::size_t cut = kept;
    while (over > 0 && cut > 0) {
        cut = character_boundary(name, cut - 1);
        --over;
    }
    if (over == 0)
        stem.resize(name_start + cut);
}

}  // namespace

void append_own_file_suffix(std::string &out, unsigned long n, std::string_view extension)
{
    char suffix[48];
    const int length = std::snprintf(suffix, sizeof suffix, ".%lu-%lu", process_id(), n);
    const std::size_t suffix_length = std::min(static_cast<std::size_t>(length > 0 ? length : 0), sizeof suffix - 1);
    fit_stem(out, suffix_length + extension.size());
    out.append(suffix, suffix_length);
    out.append(extension);
}

std::string own_file_name(std::string_view stem, unsigned long n, std::string_view extension)
{
    std::string name;
    name.reserve(stem.size() + 48 + extension.size());
    name = stem;
    append_own_file_suffix(name, n, extension);
    return name;
}

void remove_own_file(const char *path) noexcept
{
    if (!injected_fault(fault_point::remove, path))
        remove_file(path);
}

void own_file::remove() noexcept
{
    if (path_.empty())
        return;
    remove_own_file(path_.c_str());
    path_.clear();
}

namespace {

// Creates path exclusively, as a fault point of its own.
unique_file create_exclusively(const std::string &path, bool &taken)
{
    taken = false;
    if (injected_fault(fault_point::open, path.c_str()))
        return unique_file();
    return unique_file(create_new_file(path.c_str(), taken));
}

}  // namespace

new_own_file create_own_file(std::string_view stem, std::string_view extension, std::size_t buffer)
{
    for (unsigned long n = 1;; ++n) {
        std::string path = own_file_name(stem, n, extension);
        bool taken = false;
        unique_file file = create_exclusively(path, taken);
        if (file)
            return {own_file(std::move(path)), output_file(std::move(file), buffer), n};
        if (!taken)
            return {};
    }
}

creation create_if_absent(const std::string &path)
{
    bool taken = false;
    unique_file file = create_exclusively(path, taken);
    if (file)
        return std::fclose(file.release()) == 0 ? creation::created : creation::failed;
    std::error_code error;
    return taken && std::filesystem::is_regular_file(std::filesystem::path(system_path(path)), error) ? creation::taken : creation::failed;
}

claim claim_name(own_file &file, const std::string &name)
{
    if (injected_fault(fault_point::rename, name.c_str()))
        return claim::failed;
    switch (move_to_free_name(file.path().c_str(), name.c_str())) {
    case move_outcome::moved:
        file.moved();
        return claim::claimed;
    case move_outcome::linked:
        file.remove();
        return claim::claimed;
    case move_outcome::taken:
        return claim::taken;
    case move_outcome::held_open:
    case move_outcome::failed:
        break;
    }
    return claim::failed;
}

namespace {

// What stands at a destination that a move cannot replace: anything but a file (a device, a
// pipe), also through a link.
bool written_in_place(const std::string &destination)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(std::filesystem::path(system_path(destination)), error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// A link is kept: the file it names is replaced.
std::string file_at(const std::string &destination)
{
    std::error_code error;
    const std::filesystem::path path(system_path(destination));
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)) || error)
        return destination;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    std::string target_path;
    return !error && narrow_path(target.native(), target_path) ? target_path : destination;
}

// Copies a complete file over a destination that cannot be replaced by a move, byte for byte.
bool copy_over(const std::string &from, const std::string &to)
{
    unique_file source = open_for_reading(from);
    if (!source || injected_fault(fault_point::open, to.c_str()))
        return false;
    output_file copy(unique_file(std::fopen(to.c_str(), "wb")));
    if (!copy)
        return false;
    char block[64 * 1024];
    std::size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, source.get())) > 0)
        copy.write(std::string_view(block, read));
    return !std::ferror(source.get()) && copy.close();
}

}  // namespace

whole_file whole_file::create(const std::string &destination, std::size_t buffer)
{
    whole_file made;
    if (written_in_place(destination)) {
        made.file_ = output_file::create(destination, buffer);
        return made;
    }
    made.destination_ = file_at(destination);
    new_own_file created = create_own_file(made.destination_, ".tmp", buffer);
    made.file_ = std::move(created.file);
    made.written_ = std::move(created.name);
    return made;
}

bool whole_file::complete()
{
    const bool written = file_.close();
    if (!written_)
        return written;  // in place
    if (!written)
        return false;
    if (injected_fault(fault_point::rename, destination_.c_str()))
        return false;
    switch (move_replacing(written_.path().c_str(), destination_.c_str())) {
    case move_outcome::moved:
        written_.moved();
        return true;
    case move_outcome::held_open:
        return copy_over(written_.path(), destination_);
    default:
        return false;
    }
}

}  // namespace rptlink
