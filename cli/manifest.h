// What convert made from what, kept in the output folder: one manifest per shard of a run
// (".rptlink-manifest.K-of-N"), a line per report with the hashes of its inputs and what it
// gave (the index's rows), written after the outputs have reached the disk. Each report folder
// rptlink makes holds a mark naming the report it was made for, so that a later run replaces
// only its own folders.
#ifndef RPTLINK_CLI_MANIFEST_H
#define RPTLINK_CLI_MANIFEST_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report_set.h"

namespace rptlink::cli {

// The mark in every report folder that convert makes.
inline constexpr const char *folder_mark_name = ".rptlink-folder";
void write_folder_mark(const std::string &folder, const std::string &key);
// The report a folder was made for, or nothing when it holds no mark of rptlink.
std::optional<std::string> key_of_marked_folder(const std::string &folder);

std::string manifest_name(int shard, int shards);
bool is_manifest_name(std::string_view name);

struct manifest_entry {
    long long ordinal = 0;  // the report's place in the index
    std::string key;        // the report, relative to the output folder
    std::string report_hash, inputs_hash;  // the report's bytes; its lists, templates, version and options
    converted_report report;
};

struct shard_manifest {
    int shard = 1, shards = 1;
    std::vector<manifest_entry> entries;
};

std::string manifest_text(const shard_manifest &manifest);
std::optional<shard_manifest> parse_manifest(std::string_view text);

// The index page of the reports the entries name, in their order.
std::string index_of_entries(std::vector<manifest_entry> entries);

// Every manifest in the folder that can be read, in the order of their names.
std::vector<shard_manifest> read_manifests(const std::string &folder);
// The text of a file, or nothing.
std::optional<std::string> text_of_file(const std::string &path);

// Writes the manifest through a file of its own, on the disk before it replaces the earlier one.
void write_manifest(const std::string &folder, const shard_manifest &manifest);
// Removes the manifests of another number of shards than this one.
void remove_manifests_of_other_runs(const std::string &folder, int shards);

// Puts what this run wrote on the disk: the output folder's whole file system at once where the
// system can (syncfs), else each written file.
void flush_to_disk(const std::string &folder, const std::vector<std::string> &files);

}  // namespace rptlink::cli

#endif
