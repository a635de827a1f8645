// The file work of a page split and nothing else: the floor that the splitters are measured
// against. With the names and sizes that the split itself uses, it creates and writes every
// item's part files in the order of the split's passes, then for every item in turn opens the
// part files, tries the page name (the first free page is the one that does not open), creates
// the page, reads the part files back, removes them and writes the page, each page in one
// write. Plain system calls, no text handling.
//
//   rptlink-bench-file-floor --prefix IT|CP --passes PASSES MANIFEST DIR
//   rptlink-bench-file-floor --document REPORT DIR
//   rptlink-bench-file-floor --navigation REPORT DIR
//
// MANIFEST has one line per item, in the order of the host's lists: the item number and the
// sizes of its page, block and bulk part files and of its page ("42 5210 1103 0 9120"; 0 for a
// part file the item has not). PASSES names the part files each pass writes, item by item:
// "PM,B" for an item report (sheet and summary block, then the bulk listing), "P,B,M" for a
// project report. DIR must be empty. Prints the seconds the file work took.
//
// --document is the file work of a whole item report document as its design has it: the report
// read in 1 MB blocks and written to a body file, the body file copied into the document by
// the kernel (as the library copies it), the body file removed. --navigation is that of a
// navigation document: the report read once in 1 MB blocks (its load), then the same.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct item {
    long number = 0;
    std::array<std::size_t, 3> part_sizes{};  // P, M, B
    std::size_t page_size = 0;
};

constexpr std::string_view part_letters = "PMB";

std::vector<item> read_manifest(const std::string &path)
{
    std::ifstream in(path);
    std::vector<item> items;
    item next;
    while (in >> next.number >> next.part_sizes[0] >> next.part_sizes[1] >> next.part_sizes[2] >> next.page_size)
        items.push_back(next);
    if (!in.eof() || items.empty())
        throw std::runtime_error("cannot read the manifest '" + path + "'");
    return items;
}

std::string numbered(const std::string &directory, std::string_view prefix, long number, std::string_view suffix)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%06ld", number);
    return directory + "/" + std::string(prefix) + digits + std::string(suffix);
}

void fail(const std::string &what, const std::string &path)
{
    throw std::runtime_error(what + " '" + path + "': " + std::strerror(errno));
}

void write_all(int file, const char *data, std::size_t size, const std::string &path)
{
    while (size > 0) {
        const ssize_t written = write(file, data, size);
        if (written < 0)
            fail("cannot write", path);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void create_file(const std::string &path, const char *data, std::size_t size)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        fail("cannot create", path);
    write_all(file, data, size, path);
    close(file);
}

// Reads an open file to its end into the buffer.
void read_to_end(int file, std::string &buffer, const std::string &path)
{
    char block[65536];
    for (ssize_t got; (got = read(file, block, sizeof block)) != 0;) {
        if (got < 0)
            fail("cannot read", path);
        buffer.append(block, static_cast<std::size_t>(got));
    }
}

double file_work(const std::vector<item> &items, const std::string &directory, std::string_view prefix,
                 const std::vector<std::string> &passes)
{
    std::size_t largest = 0;
    for (const item &i : items)
        largest = std::max({largest, i.page_size, i.part_sizes[0], i.part_sizes[1], i.part_sizes[2]});
    const std::string filler(largest, 'x');
    std::string page;
    page.reserve(largest);

    const auto start = std::chrono::steady_clock::now();
    for (const std::string &pass : passes)
        for (const item &i : items)
            for (char letter : pass) {
                const std::size_t kind = part_letters.find(letter);
                if (i.part_sizes[kind] > 0)
                    create_file(numbered(directory, std::string_view(&letter, 1), i.number, ".tmp"), filler.data(),
                                i.part_sizes[kind]);
            }
    long page_number = 1;
    for (const item &i : items) {
        std::array<int, 3> parts{-1, -1, -1};
        std::array<std::string, 3> part_paths;
        for (std::size_t kind = 0; kind < 3; ++kind) {
            if (i.part_sizes[kind] == 0)
                continue;
            part_paths[kind] = numbered(directory, part_letters.substr(kind, 1), i.number, ".tmp");
            parts[kind] = open(part_paths[kind].c_str(), O_RDONLY);
            if (parts[kind] < 0)
                fail("cannot open", part_paths[kind]);
        }
        // The first free page name: the one that does not open.
        std::string page_path = numbered(directory, prefix, page_number, ".htm");
        for (int taken; (taken = open(page_path.c_str(), O_RDONLY)) >= 0;) {
            close(taken);
            page_path = numbered(directory, prefix, ++page_number, ".htm");
        }
        const int page_file = open(page_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (page_file < 0)
            fail("cannot create", page_path);
        page.clear();
        for (std::size_t kind = 0; kind < 3; ++kind) {
            if (parts[kind] < 0)
                continue;
            read_to_end(parts[kind], page, part_paths[kind]);
            close(parts[kind]);
            unlink(part_paths[kind].c_str());
        }
        // The template's own lines make up the rest of the page.
        if (page.size() < i.page_size)
            page.append(filler.data(), i.page_size - page.size());
        write_all(page_file, page.data(), page.size(), page_path);
        close(page_file);
        ++page_number;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::string> split_passes(std::string_view text)
{
    std::vector<std::string> passes;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        passes.emplace_back(text.substr(from, comma - from));
        if (passes.back().find_first_not_of(part_letters) != std::string::npos || passes.back().empty())
            throw std::runtime_error("a pass names the part files P, M and B");
        from = comma + 1;
    }
    return passes;
}

[[noreturn]] void usage()
{
    std::fputs("usage: rptlink-bench-file-floor --prefix IT|CP --passes PASSES MANIFEST DIR\n"
               "       rptlink-bench-file-floor --document|--navigation REPORT DIR\n",
               stderr);
    std::exit(2);
}

}  // namespace

// Reads a file to its end in 1 MB blocks, to nowhere.
void read_through(const std::string &path)
{
    const int in = open(path.c_str(), O_RDONLY);
    if (in < 0)
        fail("cannot open", path);
    std::vector<char> block(1 << 20);
    for (ssize_t got; (got = read(in, block.data(), block.size())) > 0;) {
    }
    close(in);
}

double document_work(const std::string &report, const std::string &directory, bool loaded_first)
{
    const auto start = std::chrono::steady_clock::now();
    if (loaded_first)
        read_through(report);
    const std::string body = directory + "/body.rrr", document = directory + "/document.htm";
    const int in = open(report.c_str(), O_RDONLY);
    if (in < 0)
        fail("cannot open", report);
    const int out = open(body.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        fail("cannot create", body);
    std::vector<char> block(1 << 20);
    for (ssize_t got; (got = read(in, block.data(), block.size())) > 0;)
        write_all(out, block.data(), static_cast<std::size_t>(got), body);
    close(in);
    close(out);
    const int from = open(body.c_str(), O_RDONLY);
    const int to = open(document.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (from < 0 || to < 0)
        fail("cannot open", body);
    while (copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0) > 0) {
    }
    close(from);
    close(to);
    unlink(body.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unlink(document.c_str());
    return seconds;
}

int main(int argc, char **argv)
{
    std::string prefix, passes, manifest, directory;
    if (argc == 4 && (std::string_view(argv[1]) == "--document" || std::string_view(argv[1]) == "--navigation")) {
        try {
            std::printf("%.6f\n", document_work(argv[2], argv[3], std::string_view(argv[1]) == "--navigation"));
        } catch (const std::exception &error) {
            std::fprintf(stderr, "rptlink-bench-file-floor: %s\n", error.what());
            return 1;
        }
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--prefix" && i + 1 < argc)
            prefix = argv[++i];
        else if (argument == "--passes" && i + 1 < argc)
            passes = argv[++i];
        else if (manifest.empty() && !argument.starts_with("-"))
            manifest = argv[i];
        else if (directory.empty() && !argument.starts_with("-"))
            directory = argv[i];
        else
            usage();
    }
    if (prefix.empty() || passes.empty() || directory.empty())
        usage();
    try {
        const std::vector<item> items = read_manifest(manifest);
        std::printf("%.6f\n", file_work(items, directory, prefix, split_passes(passes)));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "rptlink-bench-file-floor: %s\n", error.what());
        return 1;
    }
    return 0;
}
