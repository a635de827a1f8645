// What a report is written in, from its whole text.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "encoding.h"
#include "parallel.h"
#include "system.h"

namespace rptlink::cli {

namespace {

using file_handle = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

file_handle opened_at(const std::string &path, std::uint64_t offset)
{
    file_handle file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (file && offset > 0 && !seek_to(file.get(), offset))
        file.reset();
    if (file)
        std::setvbuf(file.get(), nullptr, _IONBF, 0);  // the blocks are read straight into the buffer
    return file;
}

constexpr std::size_t read_block = 1 << 20;

// Where the first byte at or above 0x80 stands in bytes from..to of a file (to when there is
// none); nullopt when the file cannot be read there to the end of the part. A part ends early
// once an earlier byte of that kind is known (first_known).
std::optional<std::uint64_t> first_beyond_ascii(const std::string &path, std::uint64_t from, std::uint64_t to,
                                                std::atomic<std::uint64_t> &first_known)
{
    const file_handle file = opened_at(path, from);
    if (!file)
        return std::nullopt;
    std::vector<char> block(read_block);
    for (std::uint64_t at = from; at < to && at < first_known.load(std::memory_order_relaxed);) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), to - at));
        const std::size_t got = std::fread(block.data(), 1, want, file.get());
        if (got == 0)
            return std::nullopt;
        const std::size_t ascii = ascii_prefix(std::string_view(block.data(), got));
        if (ascii < got) {
            const std::uint64_t found = at + ascii;
            std::uint64_t known = first_known.load();
            while (found < known && !first_known.compare_exchange_weak(known, found)) {
            }
            return found;
        }
        at += got;
    }
    return to;
}

// A file's first byte at or above 0x80, the parts of a large file read side by side.
struct ascii_scan {
    bool read = false;                    // false: a part could not be read through
    std::optional<std::uint64_t> beyond;  // nullopt: plain ASCII to the end
};
ascii_scan first_beyond_ascii(const std::string &path, std::size_t parts)
{
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(to_path(path), error);
    if (error)
        return {};
    if (parts == 0)
        parts = parts_for(size);
    std::vector<std::optional<std::uint64_t>> found(parts);
    std::atomic<std::uint64_t> first_known{size};
    run_in_parallel(parts, [&](std::size_t i) {
        found[i] = first_beyond_ascii(path, part_start(size, i, parts), part_start(size, i + 1, parts), first_known);
    });
    for (std::size_t i = 0; i < parts; ++i) {
        if (!found[i])
            return {};
        if (*found[i] < part_start(size, i + 1, parts))
            return {true, found[i]};  // the parts before hold plain ASCII
    }
    return {true, std::nullopt};
}

// What a file's text is written in, read through from an offset where a sequence starts (plain
// ASCII before it when ascii is false); a file that stops being readable ends there.
report_text report_text_from(const std::string &path, std::uint64_t offset, bool ascii, const code_page &otherwise)
{
    report_text found;
    found.ascii = ascii;
    const file_handle file = opened_at(path, offset);
    if (!file)
        return found;
    std::vector<char> block(read_block);
    std::size_t kept = 0;  // the start of a sequence cut by the last block's end
    for (;;) {
        const std::size_t got = std::fread(block.data() + kept, 1, block.size() - kept, file.get());
        const std::string_view text(block.data(), kept + got);
        if (got == 0) {
            if (kept > 0)  // the file ends inside a sequence
                found.encoding = text_encoding(otherwise);
            return found;
        }
        std::size_t at = 0;
        if (found.ascii) {
            at = ascii_prefix(text);
            found.ascii = at == text.size();
        }
        while (at < text.size()) {
            if (static_cast<unsigned char>(text[at]) < 0x80) {
                at += ascii_prefix(text.substr(at));
                continue;
            }
            const int length = utf8_sequence_length(text, at);
            if (length == 0) {
                found.encoding = text_encoding(otherwise);
                return found;
            }
            if (length < 0)
                break;
            at += static_cast<std::size_t>(length);
        }
        kept = text.size() - at;
        std::memmove(block.data(), block.data() + at, kept);
    }
}

}  // namespace

report_text report_text_of(const std::string &path, const code_page &otherwise, std::size_t parts)
{
    const ascii_scan scan = first_beyond_ascii(path, parts);
    if (!scan.read)
        return report_text_from(path, 0, true, otherwise);
    if (!scan.beyond)
        return report_text{};
    return report_text_from(path, *scan.beyond, false, otherwise);
}

}  // namespace rptlink::cli
