#include "commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "default_item_page_template.h"
#include "item_list_csv.h"
#include "rptlink/rptlink.h"
#include "vrlista.h"

namespace rptlink::cli {

namespace {

const char *kind_meaning(int kind)
{
    switch (kind) {
    case RPTLINK_DOCUMENT_ITEM_REPORT:
        return "item report document";
    case RPTLINK_DOCUMENT_PROJECT_REPORT:
        return "project report document or project item page";
    case RPTLINK_DOCUMENT_VOT_ONE_FILE:
        return "report document of kind VOT in one file";
    case RPTLINK_DOCUMENT_VOT_MANY_FILES:
        return "report document of kind VOT in several files";
    case RPTLINK_DOCUMENT_UNKNOWN:
        return "no document marker on the first line";
    default:
        return "cannot be read (missing or empty)";
    }
}

std::string read_whole(const std::string &path)
{
    if (path == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw command_failure("cannot open '" + path + "'");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw command_failure("cannot read '" + path + "'");
    return text.str();
}

void require_readable_file(const std::string &path, const char *what)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw command_failure(std::string(what) + " '" + path + "' is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw command_failure(std::string("cannot open the ") + what + " '" + path + "'");
}

// A list of the list library, deleted when the command ends.
class owned_list {
public:
    owned_list() : handle_(list2_create()) {}
    ~owned_list() { list2_delete(handle_); }
    owned_list(const owned_list &) = delete;
    owned_list &operator=(const owned_list &) = delete;
    rl_list get() const { return handle_; }

private:
    rl_list handle_;
};

void fill_item_list(const owned_list &items, const std::optional<std::string> &items_csv)
{
    if (!items_csv)
        return;
    for (const auto &[number, name] : read_item_list_csv(*items_csv))
        list2_append_to_end(items.get(), name.c_str(), static_cast<uint64_t>(static_cast<int64_t>(number)));
}

// The built-in template, written to a scratch file for the call and removed after it.
class scratch_template {
public:
    scratch_template()
    {
        namespace fs = std::filesystem;
        path_ = (fs::temp_directory_path() / ("rptlink-template-" + std::to_string(std::random_device{}()) + ".htm")).string();
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << default_item_page_template;
        if (!out)
            throw command_failure("cannot write the built-in template to '" + path_ + "'");
    }
    ~scratch_template() { std::remove(path_.c_str()); }
    scratch_template(const scratch_template &) = delete;
    scratch_template &operator=(const scratch_template &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

std::string first_line(const std::string &text) { return text.substr(0, text.find('\n')); }

// A text handed out by the library, released with its free function.
struct page_text_deleter {
    void operator()(char *text) const { ruxext_free_item_page(text); }
};
using page_text = std::unique_ptr<char, page_text_deleter>;

}  // namespace

int run_kind(const std::vector<std::string> &files)
{
    std::size_t unreadable = 0;
    for (const std::string &file : files) {
        int kind = get_qor_report_file_type(file.c_str());
        std::printf("%s: %d %s\n", file.c_str(), kind, kind_meaning(kind));
        if (kind == RPTLINK_DOCUMENT_UNREADABLE)
            ++unreadable;
    }
    std::fflush(stdout);
    if (unreadable)
        throw command_failure(std::to_string(unreadable) + " of " + std::to_string(files.size()) +
                              " files cannot be read");
    return 0;
}

int run_wrap(const std::string &text_file, const std::string &page)
{
    std::string text = read_whole(text_file);
    if (!ruv_extract_create_htm_file(text.c_str(), page.c_str()))
        throw command_failure("cannot write the page '" + page + "'");
    return 0;
}

namespace {

// The host lists' text of an item as one line: an item report's direct text shows its direct
// cost (its first line), a project report's component text its lines joined by " / ".
enum class text_shown { first_line, all_lines };

std::string shown_text(const char *text, text_shown shown)
{
    std::string line = text ? text : "";
    if (shown == text_shown::first_line)
        return first_line(line);
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 3))
        line.replace(at, 1, " / ");
    return line;
}

using page_splitter = int (*)(const char *, const char *, const char *, rl_list, rl_list, rl_list, rl_list);

// Splits a report with one of the two splitters and prints one line per item: its number, its
// kind, its page and its text.
int split_into_pages(const item_pages_options &options, page_splitter splitter, text_shown shown)
{
    require_readable_file(options.report, "report");
    if (options.template_path)
        require_readable_file(*options.template_path, "template");
    std::error_code error;
    if (!std::filesystem::is_directory(options.directory, error))
        throw command_failure("the output directory '" + options.directory + "' does not exist");

    owned_list items, item_numbers, page_names, direct_texts;
    fill_item_list(items, options.items_csv);
    std::optional<scratch_template> built_in;
    if (!options.template_path)
        built_in.emplace();
    const std::string &template_path = options.template_path ? *options.template_path : built_in->path();

    int written = splitter(options.report.c_str(), template_path.c_str(), options.directory.c_str(),
                           item_numbers.get(), page_names.get(), direct_texts.get(), items.get());
    const int count = list2_length(item_numbers.get());
    for (int i = 0; i < count; ++i) {
        uint64_t kind = 0;
        const char *number = list2_get_item(item_numbers.get(), i, &kind);
        const char *page = list2_get_item(page_names.get(), i, nullptr);
        const char *text = list2_get_item(direct_texts.get(), i, nullptr);
        std::printf("%s\t%d\t%s\t%s\n", number ? number : "", static_cast<int>(kind), page ? page : "-",
                    shown_text(text, shown).c_str());
    }
    if (!written) {
        std::fflush(stdout);
        throw command_failure("cannot split '" + options.report + "' into pages in '" + options.directory + "'");
    }
    std::printf("%d items, %d pages written in %s\n", count, list2_length(page_names.get()), options.directory.c_str());
    return 0;
}

}  // namespace

int run_item_pages(const item_pages_options &options)
{
    return split_into_pages(options, RUX_Create_indiv_files, text_shown::first_line);
}

int run_project_pages(const item_pages_options &options)
{
    return split_into_pages(options, RUV_create_indiv_files, text_shown::all_lines);
}

int run_scan(scan_target target, const std::string &report, const std::optional<std::string> &items_csv)
{
    require_readable_file(report, "report");
    owned_list items;
    fill_item_list(items, items_csv);
    int position = 0;
    int kind = 0;
    int calls = 0;
    for (;;) {
        const int start = position;
        unsigned int number = 0;
        char text_buffer[RPTLINK_DIRECT_TEXT_SIZE] = "";
        page_text text;
        switch (target) {
        case scan_target::sheets:
            text.reset(Get_ItemPage_and_Direct_many(report.c_str(), text_buffer, &position, &number, 0, &kind));
            break;
        case scan_target::bulks:
            text.reset(Get_Item_Bulks(report.c_str(), &position, &number, 0, items.get()));
            break;
        case scan_target::project:
            text.reset(RUVGetNextItemPageAndComp(report.c_str(), &position, text_buffer, &number, &kind));
            break;
        }
        if (!text)
            throw command_failure("the scan of '" + report + "' failed at position " + std::to_string(start));
        if (std::string_view(text.get()) == "1")
            break;
        ++calls;
        switch (target) {
        case scan_target::sheets:
            std::printf("item %u\tkind %d\tat %d\tlength %zu\tdirect %s\n", number, kind, start,
                        std::strlen(text.get()), first_line(text_buffer).c_str());
            break;
        case scan_target::bulks:
            std::printf("item %u\tat %d\tlength %zu\n", number, start, std::strlen(text.get()));
            break;
        case scan_target::project:
            std::printf("item %u\tkind %d\tat %d\tlength %zu\tcomponent %s\n", number, kind, start,
                        std::strlen(text.get()), text_buffer);
            break;
        }
        if (position == start)
            throw command_failure("the scan of '" + report + "' makes no progress at position " +
                                  std::to_string(start));
    }
    // Where the walk ended: a host goes on from there (the rest of the report after the listing).
    const char *what = target == scan_target::sheets ? "sheets" : target == scan_target::bulks ? "bulk runs" : "pages";
    std::printf("%d %s, ending at %d\n", calls, what, position);
    return 0;
}

}  // namespace rptlink::cli
