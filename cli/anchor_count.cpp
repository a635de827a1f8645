#include "anchor_count.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "parallel.h"
#include "system.h"

namespace rptlink::cli {

namespace {

// The names of one kind of anchor that one part of a document holds, gathered one after the
// other in one text, each with its hash. A name that repeats the one before it (a bulk run over
// several pages) is not gathered again.
class anchored_names {
public:
    struct name {
        std::size_t at, length, hash;
    };
    void add(std::string_view text)
    {
        if (!names_.empty() && view(names_.back()) == text)
            return;
        names_.push_back({text_.size(), text.size(), std::hash<std::string_view>{}(text)});
        text_.append(text);
    }
    const std::vector<name> &names() const { return names_; }
    std::string_view view(const name &one) const { return std::string_view(text_).substr(one.at, one.length); }

private:
    std::string text_;
    std::vector<name> names_;
};

// The distinct names among those of every part, counted in a table of open addressing.
std::size_t distinct_names(const std::vector<const anchored_names *> &parts)
{
    std::size_t total = 0;
    for (const anchored_names *part : parts)
        total += part->names().size();
    std::size_t size = 16;
    while (size < 2 * total)
        size *= 2;
    struct slot {
        const anchored_names *part = nullptr;
        const anchored_names::name *name = nullptr;
    };
    std::vector<slot> table(size);
    std::size_t distinct = 0;
    for (const anchored_names *part : parts)
        for (const anchored_names::name &name : part->names())
            for (std::size_t at = name.hash & (size - 1);; at = (at + 1) & (size - 1)) {
                slot &held = table[at];
                if (!held.part) {
                    held = {part, &name};
                    ++distinct;
                    break;
                }
                if (held.name->hash == name.hash && held.part->view(*held.name) == part->view(name))
                    break;
            }
    return distinct;
}

using file_handle = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

// Gathers the anchors of the lines that start at offsets from..to of a document, for each prefix
// its names. Anchor lines are few among the report's lines, so the search looks in each block
// for the pattern's text before the anchor and only at the lines that start with it; a block is
// searched where it was read, only the piece after its last line end moving to the front for the
// next. False when the document cannot be read there.
bool gather_anchors(const std::string &document, const anchor_pattern &pattern,
                    const std::vector<std::string_view> &prefixes, std::uint64_t from, std::uint64_t to,
                    std::vector<char> &buffer, std::vector<anchored_names> &items)
{
    // A part after the first starts after the first line end at or after its byte before:
    // the line running over the start belongs to the part before.
    const std::uint64_t read_from = from > 0 ? from - 1 : 0;
    const file_handle file(std::fopen(document.c_str(), "rb"), std::fclose);
    if (!file || (read_from > 0 && !seek_to(file.get(), read_from)))
        return false;
    // A read that fails ends the part as the end of the file would; the part is then not read through.
    const auto read_through = [&file] { return !std::ferror(file.get()); };
    std::setvbuf(file.get(), nullptr, _IONBF, 0);  // the blocks are read straight into the buffer
    const std::string_view before = pattern.before;
    constexpr std::size_t block = 1 << 20;
    buffer.resize(block);
    std::size_t kept = 0;             // the piece of a line carried from the last block
    std::uint64_t base = read_from;   // the document's offset of the buffer's first byte
    bool line_started = from == 0;    // whether the buffer starts with a line
    for (bool more = true; more;) {
        if (buffer.size() - kept < block)
            buffer.resize(kept + block);  // a line longer than a block
        const std::size_t got = std::fread(buffer.data() + kept, 1, block, file.get());
        more = got > 0;
        std::string_view text(buffer.data(), kept + got);
        if (!line_started) {
            const std::size_t end = text.find('\n');
            if (end == std::string_view::npos) {
                base += text.size();
                kept = 0;
                if (base >= to)
                    return read_through();
                continue;
            }
            base += end + 1;
            text.remove_prefix(end + 1);
            line_started = true;
        }
        if (base >= to)
            return read_through();
        // Only whole lines are searched; the piece after the last line end waits for the next block.
        const std::size_t last_end = text.rfind('\n');
        const std::size_t whole = !more ? text.size() : last_end == std::string_view::npos ? 0 : last_end + 1;
        const std::string_view lines = text.substr(0, whole);
        for (std::size_t at = lines.find(before); at != std::string_view::npos; at = lines.find(before, at + 1)) {
            if (base + at >= to)
                return read_through();  // this line and all after it are the next part's
            if (at > 0 && lines[at - 1] != '\n')
                continue;
            const std::size_t end = lines.find('\n', at);
            std::string_view line = lines.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            const std::optional<std::string_view> anchor = pattern.anchor_of(line);
            if (!anchor)
                continue;
            for (std::size_t i = 0; i < prefixes.size(); ++i)
                if (anchor->starts_with(prefixes[i]))
                    items[i].add(anchor->substr(prefixes[i].size()));
        }
        kept = text.size() - whole;
        std::memmove(buffer.data(), text.data() + whole, kept);
        base += whole;
    }
    return read_through();
}

}  // namespace

std::vector<std::size_t> count_anchored_items(const std::string &document, const anchor_pattern &pattern,
                                              const std::vector<std::string_view> &prefixes, std::size_t parts)
{
    std::vector<std::size_t> counts(prefixes.size(), 0);
    if (!pattern.found || pattern.before.empty())
        return counts;
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(to_path(document), error);
    // Parts of a few MB each, taken in turn by the threads: the links table's lines, dense with
    // tags, hold up only the thread that reads them.
    constexpr std::uint64_t part_size = 4u << 20;
    if (parts == 0)
        parts = error || parts_for(size) == 1 ? 1 : static_cast<std::size_t>((size + part_size - 1) / part_size);
    const std::uint64_t end = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::vector<anchored_names>> found(parts, std::vector<anchored_names>(prefixes.size()));
    std::vector<char> read(parts, false);
    std::atomic<std::size_t> next{0};
    run_in_parallel(std::min(parts, most_threads()), [&](std::size_t) {
        std::vector<char> buffer;
        for (std::size_t i; (i = next.fetch_add(1)) < parts;)
            read[i] = gather_anchors(document, pattern, prefixes, part_start(size, i, parts),
                                     i + 1 == parts ? end : part_start(size, i + 1, parts), buffer, found[i]);
    });
    if (parts > 1 && std::find(read.begin(), read.end(), false) != read.end())
        return count_anchored_items(document, pattern, prefixes, 1);  // what can be read, in one pass
    // An item may have several anchors of a kind (a bulk run on each of several pages): each counts once.
    for (std::size_t kind = 0; kind < prefixes.size(); ++kind) {
        std::vector<const anchored_names *> names;
        for (const std::vector<anchored_names> &part : found)
            names.push_back(&part[kind]);
        counts[kind] = distinct_names(names);
    }
    return counts;
}

}  // namespace rptlink::cli
