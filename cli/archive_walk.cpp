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
    if (error)
        real = fs::absolute(folder, error).lexically_normal();
    std::string text = real.generic_string();
#if defined(_WIN32)
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
#endif
    return text;
}

std::string joined(const std::string &folder, const std::string &name)
{
    if (folder.empty())
        return name;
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
        if (std::find(ancestors_.begin(), ancestors_.end(), identity) != ancestors_.end()) {
            found_.passed_over.push_back({folder, "a link back into a folder that holds it"});
            return;
        }
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
            names.push_back(entry->path().filename().string());
        if (error) {
            found_.passed_over.push_back({folder, "the folder cannot be read: " + error.message()});
            return;
        }
        if (std::any_of(names.begin(), names.end(), is_mark_of_output)) {
            found_.passed_over.push_back({folder, "an output folder of rptlink"});
            return;
        }
        std::sort(names.begin(), names.end());
        ancestors_.push_back(identity);
        for (const std::string &name : names) {
            const std::string path = joined(folder, name);
            if (name.starts_with('.')) {
                found_.passed_over.push_back({path, "hidden"});
                continue;
            }
            std::error_code status_error;
            const fs::file_status status = fs::status(path, status_error);  // links followed
            if (fs::is_directory(status)) {
                walk(path, mirror.empty() ? name : mirror + "/" + name);
            } else if (!fs::is_regular_file(status)) {
                found_.passed_over.push_back({path, status_error ? "a link that leads nowhere" : "not a file"});
            } else {
                found_.reports.push_back({path, mirror, false});
            }
        }
        ancestors_.pop_back();
    }

private:
    archive_inputs &found_;
    std::string output_;
    std::vector<std::string> ancestors_;
};

}  // namespace

bool is_mark_of_output(const std::string &name) { return name == folder_mark_name || is_manifest_name(name); }

archive_inputs walk_inputs(const std::vector<std::string> &inputs, const std::string &output_folder)
{
    archive_inputs found;
    walker walk(found, output_folder);
    for (const std::string &input : inputs) {
        std::error_code error;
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
