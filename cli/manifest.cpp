/*
 * Keeps the record of converted reports as escaped, tab-separated text in the output folder, and
 * reads it back. manifest_text and parse_manifest are two halves of one format that match fields
 * by position and count, so a change to a line must be made in both. write_manifest fills a
 * partial file, syncs it and moves it over the final name, so a reader meets the earlier manifest
 * or the new one. Reading is lenient: read_manifests passes over what it cannot open or parse,
 * while the functions that write a manifest or a folder mark throw a failure.
 */
#include "manifest.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "files.h"
#include "record.h"
#include "voice.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rptlink::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view manifest_prefix = ".rptlink-manifest.";
// parse_manifest refuses text that does not begin with this, so changing it makes manifests
// already on disk count as absent.
constexpr std::string_view manifest_heading = "rptlink manifest\t1";
// Ends in its own newline, unlike manifest_heading, so the key starts right after it.
constexpr std::string_view mark_heading = "rptlink report folder\n";

// The file's bytes on the disk (not only in the system's cache).
bool sync_file(std::FILE *file)
{
    // fsync sees only what the system already holds, so the stream's own buffer has to go first.
    if (std::fflush(file) != 0)
        return false;
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// A rename changes the folder, not the file, so the new name needs a sync of its own to last
// through a power cut. Failures are ignored, and on Windows this does nothing.
void sync_folder(const std::string &folder)
{
#if !defined(_WIN32)
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (handle >= 0) {
        fsync(handle);
        close(handle);
    }
#else
    (void)folder;
#endif
}

// The fields of one line of a manifest, their escapes undone, into fields (its strings reused).
void split_line(std::string_view line, std::vector<std::string> &fields, std::size_t &count)
{
    // The caller must go by count, not fields.size(): the vector keeps strings left from longer
    // lines before.
    count = 0;
    const auto next_field = [&]() -> std::string & {
        if (fields.size() <= count)
            fields.emplace_back();
        std::string &field = fields[count++];
        field.clear();
        return field;
    };
    // Taken before the loop, so even an empty line has one field and line[0] exists for the
    // caller.
    std::string *field = &next_field();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Backslash-t gives a tab and backslash-n a newline; another escaped character stands for
        // itself, so a doubled backslash gives one.
        if (c == '\\' && i + 1 < line.size()) {
            const char escaped = line[++i];
            *field += escaped == 't' ? '\t' : escaped == 'n' ? '\n' : escaped;
        } else if (c == '\t') {
            // The pointer is replaced here because next_field may grow the vector and move its
            // strings. A tab at the end of the line opens one more, empty field.
            field = &next_field();
        } else {
            const std::size_t plain = line.find_first_of("\\\t", i);
            const std::size_t end = plain == std::string_view::npos ? line.size() : plain;
            field->append(line.substr(i, end - i));
            i = end - 1;
        }
    }
}

// A file of the run's own beside its destination: removed when it goes, unless it was moved
// into place.
struct own_partial_file {
    std::string path;
    bool moved = false;
    // Also runs when an exception leaves write_manifest. The path is forgotten only after the
    // removal, so it stays registered while the file may still exist.
    ~own_partial_file()
    {
        if (!moved)
            remove_quietly(path);
        forget_for_removal(path);
    }
};

// Text without leading digits gives 0 and too large a number gives the nearest limit, so
// parse_manifest does not refuse a line for its numbers.
long long number_of(const std::string &text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

}  // namespace

// Writes the heading and then the key on a line of its own, the form key_of_marked_folder takes
// apart. An earlier mark is overwritten.
void write_folder_mark(const std::string &folder, const std::string &key)
{
    const std::string path = folder + separator + folder_mark_name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << mark_heading << key << '\n';
    // A failed open leaves the stream failed, and a full disk may show only when the buffer is
    // written out, so this one test covers both. The destructor would drop the error.
    if (!out.flush())
        throw failure(exit_code::failed, "cannot write " + in_quotes(path) + ": " + system_reason(errno));
}

std::string index_of_entries(std::vector<manifest_entry> entries)
{
    // Ordinal first, then key: (2, b), (1, z), (2, a) become z, a, b. Entries equal in both keep
    // the order they came in.
    std::stable_sort(entries.begin(), entries.end(), [](const manifest_entry &a, const manifest_entry &b) {
        return a.ordinal < b.ordinal || (a.ordinal == b.ordinal && a.key < b.key);
    });
    std::vector<converted_report> reports;
    // entries is this function's own copy, so the reports can be moved out of it.
    for (manifest_entry &entry : entries)
        reports.push_back(std::move(entry.report));
    return index_page(reports);
}

std::optional<std::string> key_of_marked_folder(const std::string &folder)
{
    const std::optional<std::string> text = text_of_file(folder + separator + folder_mark_name);
    // A mark without its last newline was cut short and counts as no mark.
    if (!text || !text->starts_with(mark_heading) || !text->ends_with('\n'))
        return std::nullopt;
    // The heading has 22 characters, so a mark of 26 holds a key of 26 - 22 - 1 = 3, the 1 being
    // the final newline.
    return text->substr(mark_heading.size(), text->size() - mark_heading.size() - 1);
}

std::string manifest_name(int shard, int shards)
{
    // Shard 2 of 8 gives ".rptlink-manifest.2-of-8".
    return std::string(manifest_prefix) + std::to_string(shard) + "-of-" + std::to_string(shards);
}

bool is_manifest_name(std::string_view name)
{
    // Only the prefix and the ending are looked at; the numbers between them are not checked.
    return name.starts_with(manifest_prefix) && !name.ends_with(".tmp");
}

// Writes the heading, the shard line, then for each entry a report line followed by its document
// and page lines. Those carry no key: they belong to the nearest report line above, so the order
// of lines is part of the format.
std::string manifest_text(const shard_manifest &manifest)
{
    std::string text(manifest_heading);
    text += '\n';
    add_field(text, "shard");
    add_field(text, std::to_string(manifest.shard));
    add_field(text, std::to_string(manifest.shards));
    end_line(text);
    for (const manifest_entry &entry : manifest.entries) {
        // The report line has 13 fields, counting the word "report", and parse_manifest takes each
        // by its position.
        const converted_report &r = entry.report;
        for (const std::string &field :
             {std::string("report"), std::to_string(entry.ordinal), entry.key, r.report, r.kind, r.folder, r.result,
              std::to_string(r.exit_code), r.message, r.note, std::to_string(r.items), entry.report_hash,
              entry.inputs_hash})
            add_field(text, field);
        end_line(text);
        for (const std::string &document : r.documents) {
            add_field(text, "document");
            add_field(text, document);
            end_line(text);
        }
        for (const converted_page &page : r.pages) {
            add_field(text, "page");
            add_field(text, page.number);
            add_field(text, page.name);
            add_field(text, page.kind);
            add_field(text, page.file);
            end_line(text);
        }
    }
    return text;
}

// Gives a whole manifest or nothing: one line it does not know discards the entries read so far.
std::optional<shard_manifest> parse_manifest(std::string_view text)
{
    if (!text.starts_with(manifest_heading))
        return std::nullopt;
    shard_manifest manifest;
    bool shard_known = false;
    std::vector<std::string> line;
    std::size_t fields = 0;
    // The 1 steps over the newline after the heading. For text that is the heading alone, the loop
    // does not run and shard_known stays false.
    for (std::size_t at = manifest_heading.size() + 1; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            return std::nullopt;  // cut short
        split_line(text.substr(at, end - at), line, fields);
        at = end + 1;
        if (line[0] == "shard" && fields == 3) {
            manifest.shard = static_cast<int>(number_of(line[1]));
            manifest.shards = static_cast<int>(number_of(line[2]));
            shard_known = true;
        } else if (line[0] == "report" && fields == 13) {
            manifest_entry entry;
            entry.ordinal = number_of(line[1]);
            // Moving out of line is fine although its strings are used again: split_line clears
            // each one before filling it.
            entry.key = std::move(line[2]);
            converted_report &r = entry.report;
            r.report = std::move(line[3]);
            r.kind = std::move(line[4]);
            r.folder = std::move(line[5]);
            r.result = std::move(line[6]);
            r.exit_code = static_cast<int>(number_of(line[7]));
            r.message = std::move(line[8]);
            r.note = std::move(line[9]);
            r.items = static_cast<std::size_t>(number_of(line[10]));
            // Not a field of the line: manifest_text leaves it out, and each report read back gets
            // false.
            r.converted = false;
            entry.report_hash = std::move(line[11]);
            entry.inputs_hash = std::move(line[12]);
            manifest.entries.push_back(std::move(entry));
        } else if (line[0] == "document" && fields == 2 && !manifest.entries.empty()) {
            // back() needs an entry, so a document or page line ahead of the first report line is
            // refused below.
            manifest.entries.back().report.documents.push_back(std::move(line[1]));
        } else if (line[0] == "page" && fields == 5 && !manifest.entries.empty()) {
            manifest.entries.back().report.pages.push_back(
                {std::move(line[1]), std::move(line[2]), std::move(line[3]), std::move(line[4])});
        } else {
            return std::nullopt;  // not written by this version: as if there were none
        }
    }
    // shard and shards default to 1, so without this flag a file lacking the shard line would pass
    // for shard 1 of 1.
    if (!shard_known)
        return std::nullopt;
    return manifest;
}

std::optional<std::string> text_of_file(const std::string &path)
{
    // Opened as binary so that the bytes come back unchanged. An empty file gives an empty string,
    // not nothing.
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    std::string text;
    char block[16384];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;)
        text.append(block, got);
    // fread gives 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(file.get()))
        return std::nullopt;
    return text;
}

std::vector<shard_manifest> read_manifests(const std::string &folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a missing folder ends the loop instead of throwing, and the result is
    // empty.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (is_manifest_name(name))
            names.push_back(name);
    }
    // Directory order is unspecified. This is text order, not number order: 10-of-12 comes before
    // 2-of-12.
    std::sort(names.begin(), names.end());
    std::vector<shard_manifest> manifests;
    for (const std::string &name : names)
        if (const std::optional<std::string> text = text_of_file(folder + separator + name))
            if (std::optional<shard_manifest> manifest = parse_manifest(*text))
                manifests.push_back(std::move(*manifest));
    return manifests;
}

void write_manifest(const std::string &folder, const shard_manifest &manifest)
{
    const std::string path = folder + separator + manifest_name(manifest.shard, manifest.shards);
    const std::string text = manifest_text(manifest);
    // In the same folder as its destination, so the move stays within one file system.
    own_partial_file partial{folder + separator + own_name(manifest_name(manifest.shard, manifest.shards))};
    // Registered before the file is created, so there is no moment when it exists unregistered.
    register_for_removal(partial.path);
    {
        // The block closes the file before the move, since Windows does not rename a file that
        // fopen still holds open.
        const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(partial.path.c_str(), "wb"), &std::fclose);
        errno = 0;
        if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() || !sync_file(file.get()))
            throw failure(exit_code::failed, "cannot write the manifest " + in_quotes(path) + ": " + system_reason(errno));
    }
    move_into_place(partial.path, path);
    // Set only once the move has returned; if it throws, the destructor removes the partial file.
    partial.moved = true;
    sync_folder(folder);
}

void remove_manifests_of_other_runs(const std::string &folder, int shards)
{
    // With 4 shards the suffix is "-of-4", which keeps 2-of-4 and drops 1-of-8 and 1-of-14.
    const std::string own_suffix = "-of-" + std::to_string(shards);
    std::error_code error;
    std::vector<std::string> others;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (is_manifest_name(name) && !name.ends_with(own_suffix))
            others.push_back(entry->path().string());
    }
    // Removed after the walk, because whether a directory iterator notices changes made during it
    // is unspecified.
    for (const std::string &path : others)
        remove_quietly(path);
}

// Best effort: a file or folder that cannot be opened is passed over, and the caller is not told.
void flush_to_disk(const std::string &folder, const std::vector<std::string> &files)
{
#if defined(_WIN32)
    (void)folder;
    // Flushing a whole volume needs an administrator; each written file needs none.
    for (const std::string &path : files) {
        // FlushFileBuffers needs write access, and OPEN_EXISTING neither creates nor empties the
        // file.
        HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            continue;
        FlushFileBuffers(handle);
        CloseHandle(handle);
    }
#else
    (void)files;
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (handle < 0)
        return;
#if defined(__linux__)
    // The folder's handle only picks the file system to flush; sync below takes none and covers
    // them all.
    syncfs(handle);
#else
    sync();
#endif
    close(handle);
#endif
}

}  // namespace rptlink::cli
