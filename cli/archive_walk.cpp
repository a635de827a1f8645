/*
 * Turns a list of input paths into the reports to read, each with the subfolder it came from, and
 * a list of what was passed over and why. walk_inputs keeps the inputs in order and sends each
 * directory to one shared walker, which goes depth first in name order and appends to the result
 * it holds by reference. Every test on a folder as a whole comes before its first entry is taken,
 * so a refused folder adds no reports. A folder that cannot be listed becomes a passed-over entry
 * and the walk goes on.
 */
#include "archive_walk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files.h"
#include "manifest.h"

namespace rptlink::cli {

namespace fs = std::filesystem;

namespace {

// A folder's identity for the walk: its canonical path (compared without case on Windows,
// whose file systems do not tell case apart).
std::string folder_identity(const fs::path &folder)
{
    std::error_code error;
    fs::path real = fs::canonical(folder, error);
    // canonical needs an existing path; for one that does not exist, the absolute path is tidied
    // by text alone.
    if (error)
        real = fs::absolute(folder, error).lexically_normal();
    return as_compared(real.generic_string());
}

std::string joined(const std::string &folder, const std::string &name)
{
    if (folder.empty())
        return name;
    // An input given as "in/" yields "in/a", not "in//a".
    const char last = folder.back();
    if (last == '/' || last == separator[0])
        return folder + name;
    return folder + separator + name;
}

class walker {
public:
    walker(archive_inputs &found, const std::string &output_folder)
        : found_(found), output_(folder_identity(output_folder))
    {
    }

    void walk(const std::string &folder, const std::string &mirror)
    {
        const std::string identity = folder_identity(folder);
        if (identity == output_) {
            found_.passed_over.push_back({folder, "the output folder"});
            return;
        }
        // Holds only the folders open above this one, so a folder reached by two separate links is
        // walked twice, while a link back to a parent stops here.
        if (std::find(ancestors_.begin(), ancestors_.end(), identity) != ancestors_.end()) {
            found_.passed_over.push_back({folder, "a link back into a folder that holds it"});
            return;
        }
        // Each name with what it is, as the listing says (a link is looked through below).
        std::vector<std::pair<std::string, fs::file_type>> entries;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            std::error_code type_error;
            entries.emplace_back(entry->path().filename().string(), entry->symlink_status(type_error).type());
        }
        // An error midway also ends the loop, and the partial listing is dropped.
        if (error) {
            found_.passed_over.push_back({folder, "the folder cannot be read: " + error.message()});
            return;
        }
        // Directory iteration has no set order; sorting makes the result repeatable.
        std::sort(entries.begin(), entries.end());
        if (std::any_of(entries.begin(), entries.end(), [](const auto &entry) { return is_mark_of_output(entry.first); })) {
            found_.passed_over.push_back({folder, "an output folder of rptlink"});
            return;
        }
        ancestors_.push_back(identity);
        for (const auto &[name, listed_type] : entries) {
            const std::string path = joined(folder, name);
            if (name.starts_with('.')) {
                found_.passed_over.push_back({path, "hidden"});
                continue;
            }
            std::error_code status_error;
            const fs::file_type type =
                listed_type == fs::file_type::symlink ? fs::status(path, status_error).type() : listed_type;
            if (type == fs::file_type::directory) {
                // Below the input folder, "x" and then "y" give the mirror "x/y", with '/' on
                // every platform.
                walk(path, mirror.empty() ? name : mirror + "/" + name);
            } else if (type != fs::file_type::regular) {
                found_.passed_over.push_back({path, status_error || type == fs::file_type::not_found
                                                        ? "a link that leads nowhere"
                                                        : "not a file"});
            } else {
                found_.reports.push_back({path, mirror, false});
            }
        }
        // Every early return comes before the push, so the two stay paired.
        ancestors_.pop_back();
    }

private:
    archive_inputs &found_;
    std::string output_;
    std::vector<std::string> ancestors_;
};

}  // namespace

std::string as_compared(std::string name)
{
#if defined(_WIN32)
    // Folds ASCII letters only; other bytes stay as they are.
    for (char &c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
#endif
    return name;
}

bool is_mark_of_output(const std::string &name) { return name == folder_mark_name || is_manifest_name(name); }

archive_inputs walk_inputs(const std::vector<std::string> &inputs, const std::string &output_folder)
{
    archive_inputs found;
    walker walk(found, output_folder);
    for (const std::string &input : inputs) {
        std::error_code error;
        // Anything but a directory, even a missing path, is listed as a report unchecked, and "-"
        // is never looked up.
        if (input != "-" && fs::is_directory(input, error)) {
            found.walked_folders.push_back(input);
            walk.walk(input, "");
        } else {
            found.reports.push_back({input, "", true});
        }
    }
    return found;
}

}  // namespace rptlink::cli
