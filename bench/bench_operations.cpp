// One run of one whole-report operation, called as a host calls it: through the shared library,
// with the report's items in the host's lists. It runs in a process of its own, so that its
// peak memory is its own; it prints the seconds the call took and the resident set before it.
#include "bench_operations.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench_support.h"
#include "rptlink/rptlink.h"
#include "vrlista.h"
#include "vrutil.h"

namespace rptlink::bench {

namespace {

void show_message(const char *message) { std::fprintf(stderr, "rptlink: %s\n", message); }

std::string entry_text(rl_list list, int position, uint64_t *data = nullptr)
{
    uint64_t ignored = 0;
    const char *text = list2_get_item(list, position, data ? data : &ignored);
    return text ? text : "";
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out.push_back(c);
    }
    return out;
}

struct split_lists {
    host_list item_numbers, page_names, direct_texts;
};

// The host's lists after a split, one line per item.
void write_lists(const split_lists &lists, const std::string &path)
{
    std::ofstream out(path, std::ios::binary);
    const int count = list2_length(lists.item_numbers.get());
    for (int i = 0; i < count; ++i) {
        uint64_t kind = 0;
        const std::string number = entry_text(lists.item_numbers.get(), i, &kind);
        out << i << '\t' << number << '\t' << static_cast<int64_t>(kind) << '\t' << entry_text(lists.page_names.get(), i)
            << '\t' << escaped(entry_text(lists.direct_texts.get(), i)) << '\n';
    }
    if (!out)
        throw std::runtime_error("cannot write '" + path + "'");
}

// The size of every page, in the order of the host's lists.
void write_page_sizes(const split_lists &lists, const fs::path &directory, const std::string &path)
{
    std::ofstream out(path, std::ios::binary);
    const int count = list2_length(lists.page_names.get());
    for (int i = 0; i < count; ++i)
        out << fs::file_size(directory / entry_text(lists.page_names.get(), i)) << '\n';
    if (!out)
        throw std::runtime_error("cannot write '" + path + "'");
}

// Pages written from the template of the three insertion marks alone hold each piece after
// its mark: the sizes of the item's part files. One line per item: number, then the sizes of
// the page, block and bulk part files (0 for a piece the item has not).
void write_part_sizes(const split_lists &lists, const fs::path &directory, const std::string &path)
{
    std::ofstream out(path, std::ios::binary);
    const int count = list2_length(lists.page_names.get());
    for (int i = 0; i < count; ++i) {
        std::ifstream page(directory / entry_text(lists.page_names.get(), i), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
        std::size_t at[3];
        std::size_t from = 0;
        for (std::size_t mark = 0; mark < 3; ++mark) {
            at[mark] = text.find(part_marks[mark], from);
            if (at[mark] == std::string::npos)
                throw std::runtime_error("a page of the marks' template lacks its marks");
            from = at[mark] + part_marks[mark].size();
        }
        const std::size_t after[3] = {at[1], at[2], text.size()};
        out << entry_text(lists.item_numbers.get(), i);
        for (std::size_t mark = 0; mark < 3; ++mark)
            out << ' ' << after[mark] - (at[mark] + part_marks[mark].size());
        out << '\n';
    }
    if (!out)
        throw std::runtime_error("cannot write '" + path + "'");
}

// The host's deletion of a tree of lists whose data words hold the handles of nested lists.
void delete_list_tree(rl_list list)
{
    if (!list)
        return;
    for (int i = 0; i < list2_length(list); ++i) {
        uint64_t nested = 0;
        list2_get_item(list, i, &nested);
        delete_list_tree(nested);
    }
    list2_delete(list);
}

template <typename Call> double seconds_of(Call call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int run_operation(const operation_run &run)
{
    vrutil_set_message_handler(show_message);
    host_list items, names;
    if (run.operation != "extract") {
        items.fill_from(run.item_list);
        names.fill_from(run.item_list);
    }
    const long before = resident_kilobytes();
    double seconds = 0;
    std::string report = run.report, page_template = run.page_template, output = run.output;

    if (run.operation == "item-pages" || run.operation == "project-pages") {
        split_lists lists;
        auto splitter = run.operation == "item-pages" ? RUX_Create_indiv_files : RUV_create_indiv_files;
        int result = 0;
        seconds = seconds_of([&] {
            result = splitter(report.c_str(), page_template.c_str(), output.c_str(), lists.item_numbers.get(),
                              lists.page_names.get(), lists.direct_texts.get(), items.get());
        });
        if (result != 1 || list2_length(lists.page_names.get()) != list2_length(lists.item_numbers.get()))
            throw std::runtime_error("the split of '" + report + "' failed");
        if (!run.lists_file.empty())
            write_lists(lists, run.lists_file);
        if (!run.page_sizes_file.empty())
            write_page_sizes(lists, output, run.page_sizes_file);
        if (!run.part_sizes_file.empty())
            write_part_sizes(lists, output, run.part_sizes_file);
    } else if (run.operation == "item-doc") {
        int result = 0;
        seconds = seconds_of([&] {
            result = rux_to_html(report.c_str(), page_template.c_str(), output.c_str(), items.get(), names.get(), 0);
        });
        if (result != 1)
            throw std::runtime_error("the document of '" + report + "' was not written");
    } else if (run.operation == "item-doc-old") {
        int result = 0;
        void *item_list = reinterpret_cast<void *>(static_cast<uintptr_t>(items.get()));
        seconds = seconds_of([&] {
            result = rux_to_html_old(report.data(), page_template.data(), output.data(), item_list);
        });
        if (result != 1)
            throw std::runtime_error("the earlier document of '" + report + "' was not written");
    } else if (run.operation == "navigation") {
        int result = -1;
        rl_list tree = 0;
        seconds = seconds_of([&] {
            result = sp_link_splitter_htm(report.data(), page_template.c_str(), output.c_str(), &tree, items.get(),
                                          names.get(), 0);
        });
        delete_list_tree(tree);
        if (result != 0)
            throw std::runtime_error("the navigation document of '" + report + "' failed with " +
                                     std::to_string(result));
    } else if (run.operation == "extract") {
        // The report argument is the navigation document, the template argument the block's name;
        // the block goes to the output.
        char *block = nullptr;
        seconds = seconds_of([&] { block = sphtml_extract_URL(page_template.c_str(), report.c_str()); });
        if (!block)
            throw std::runtime_error("the block '" + page_template + "' does not come out of '" + report + "'");
        std::ofstream(output, std::ios::binary) << block;
        sphtml_url_free_buffer(block);
    } else {
        throw std::runtime_error("no operation '" + run.operation + "'");
    }
    std::printf("%.6f %ld\n", seconds, before);
    return 0;
}

}  // namespace rptlink::bench
