// The inputs of convert: files named on the command line, and folders walked recursively, in a
// stable order (by name, byte for byte, a folder's files and subfolders in one order), for the
// files in them. What a walk meets that cannot be a report is passed over with its reason.
#ifndef RPTLINK_CLI_ARCHIVE_WALK_H
#define RPTLINK_CLI_ARCHIVE_WALK_H

#include <string>
#include <vector>

namespace rptlink::cli {

struct walked_report {
    std::string path;    // as named, or the walked folder as named with the path below it
    std::string mirror;  // the folders between the walked folder and the report ("plant A/estimate 2"), or ""
    bool named = false;  // named on the command line (not met by a walk)
};

struct passed_over_file {
    std::string path;
    std::string why;
};

struct archive_inputs {
    std::vector<walked_report> reports;
    std::vector<passed_over_file> passed_over;
    std::vector<std::string> walked_folders;  // the folders named on the command line, as named
};

// A name or path as the file system compares it: without case on Windows (its letters A to Z).
std::string as_compared(std::string name);

// The names that mark an output folder of rptlink (its manifests, a report folder's mark): a
// folder holding one is an earlier output, or a part of one, and is passed over whole.
bool is_mark_of_output(const std::string &name);

// Walks the inputs. The output folder is never walked, nor anything hidden (a name starting with
// a dot); symbolic links are followed, a link back into a folder being walked is passed over.
archive_inputs walk_inputs(const std::vector<std::string> &inputs, const std::string &output_folder);

}  // namespace rptlink::cli

#endif
