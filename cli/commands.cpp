/*
 * Classifies report files, wraps text into a page, splits reports into item pages, converts a
 * report into one document, and walks a report from position to position. The two page commands
 * share split_into_pages and differ only in the library splitter and in how an item's text is
 * shown. run_item_doc gets its counts by reading the written document back and matching its lines
 * against the template's anchor lines. A failing library call ends the command with
 * command_failure; otherwise the commands return 0.
 */
#include "commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "default_item_page_template.h"
#include "default_item_report_template.h"
#include "command_support.h"
#include "item_list_csv.h"
#include "rptlink/rptlink.h"
#include "vrbsob.h"
#if defined(_WIN32)
#include <windows.h>
#endif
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

// Without a newline find returns npos, and substr then gives the whole text.
std::string first_line(const std::string &text) { return text.substr(0, text.find('\n')); }

// A text handed out by the library, released with its free function.
struct page_text_deleter {
    void operator()(char *text) const { ruxext_free_item_page(text); }
};
using page_text = std::unique_ptr<char, page_text_deleter>;

}  // namespace

int run_kind(const std::vector<std::string> &files)
{
    // Unreadable files are only counted here, so one bad file does not stop the listing of the
    // others; the command fails once the list is complete.
    std::size_t unreadable = 0;
    for (const std::string &file : files) {
        int kind = get_qor_report_file_type(file.c_str());
        std::printf("%s: %d %s\n", file.c_str(), kind, kind_meaning(kind));
        if (kind == RPTLINK_DOCUMENT_UNREADABLE)
            ++unreadable;
    }
    // Flushed before the throw so that the listing comes out ahead of the failure message.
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
    // Each newline grows into three characters, so the search resumes behind them at at + 3: in
    // "A\nB" the newline at 1 is replaced, giving "A / B", and the next search starts at 4, on the
    // B.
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
    // The splitter is given an existing directory; this command does not create one. A path that
    // cannot be examined also counts as missing, since the error code is ignored.
    std::error_code error;
    if (!std::filesystem::is_directory(options.directory, error))
        throw command_failure("the output directory '" + options.directory + "' does not exist");

    // The splitter fills item_numbers, page_names and direct_texts, which are read below by a
    // common index; items is the input, filled from the CSV file or left empty.
    owned_list items, item_numbers, page_names, direct_texts;
    fill_item_list(items, options.items_csv);
    // Declared at function level so that the scratch file stays on disk until the splitter has
    // returned; inside the if block it would be deleted at once.
    std::optional<scratch_template> built_in;
    if (!options.template_path)
        built_in.emplace(default_item_page_template);
    // Both branches are const strings that outlive the call, so the reference binds to one of them
    // without a copy.
    const std::string &template_path = options.template_path ? *options.template_path : built_in->path();

    int written = splitter(options.report.c_str(), template_path.c_str(), options.directory.c_str(),
                           item_numbers.get(), page_names.get(), direct_texts.get(), items.get());
    // The listing runs before the result is checked, so items already recorded are printed even
    // when the splitter fails.
    const int count = list2_length(item_numbers.get());
    for (int i = 0; i < count; ++i) {
        uint64_t kind = 0;
        // The kind travels as the data word of the item number's entry, while page and text come
        // from the same index in their own lists. A null page is shown as "-", a null number or
        // text as nothing.
        const char *number = list2_get_item(item_numbers.get(), i, &kind);
        const char *page = list2_get_item(page_names.get(), i, nullptr);
        const char *text = list2_get_item(direct_texts.get(), i, nullptr);
        std::printf("%s\t%d\t%s\t%s\n", number ? number : "", static_cast<int>(kind), page ? page : "-",
                    shown_text(text, shown).c_str());
    }
    if (!written) {
        // Puts the partial listing out before the failure message.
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

namespace {

// An anchor line pattern of a template: the text before and after its token (its line end
// left out), from the last template line that holds the token, as the library takes it.
struct anchor_pattern {
    std::string before;
    std::string after;
    bool found = false;

    // The anchor name of a document line made from this pattern, or nothing.
    std::optional<std::string> anchor_of(std::string_view line) const
    {
        // The length test keeps before and after from sharing characters. With before "ab" and
        // after "bc", the line "abc" starts and ends correctly, but 3 is less than 4, so it is
        // refused; without the test the length computed below would wrap around.
        if (!found || line.size() < before.size() + after.size() || !line.starts_with(before) || !line.ends_with(after))
            return std::nullopt;
        return std::string(line.substr(before.size(), line.size() - before.size() - after.size()));
    }
};

anchor_pattern find_anchor_pattern(const std::string &template_text, std::string_view token)
{
    anchor_pattern pattern;
    std::istringstream lines(template_text);
    for (std::string line; std::getline(lines, line);) {
        // The carriage return is dropped here and in anchored_items, so template and document
        // lines compare equal whichever line ending each file has.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t at = line.find(token);
        if (at == std::string::npos)
            continue;
        // Overwritten at each matching line, which is how the last one wins. Within a line the
        // first occurrence of the token splits it. If no line holds the token, found stays false
        // and anchor_of matches nothing.
        pattern.before = line.substr(0, at);
        pattern.after = line.substr(at + token.size());
        pattern.found = true;
    }
    return pattern;
}

// The items that received anchors of each kind in a written document, by anchor prefix.
std::map<std::string, std::set<std::string>> anchored_items(const std::string &document,
                                                            const std::vector<anchor_pattern> &patterns,
                                                            const std::vector<std::string> &prefixes)
{
    // Sets make repeated anchors of one item count once. The anchor "ITEM12" with the prefix
    // "ITEM" adds "12" to items["ITEM"]; a prefix without anchors gets no entry here.
    std::map<std::string, std::set<std::string>> items;
    std::istringstream lines(read_whole(document));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (const anchor_pattern &pattern : patterns) {
            const std::optional<std::string> anchor = pattern.anchor_of(line);
            if (!anchor)
                continue;
            for (const std::string &prefix : prefixes)
                if (anchor->starts_with(prefix))
                    items[prefix].insert(anchor->substr(prefix.size()));
        }
    }
    return items;
}

// The earlier conversion has C++ linkage. The Windows DLL exports it under the name that the
// host application's compiler gives it, which this program's compiler cannot link by, so it is
// looked up by that name there.
int convert_earlier(std::string report, std::string page_template, std::string document, rl_list items)
{
    // The earlier conversion takes the list handle as a pointer, so the integer is widened to
    // pointer size before the cast. The three strings are parameters by value because it also
    // takes writable char pointers, and data() then points into private copies.
    void *item_list = reinterpret_cast<void *>(static_cast<uintptr_t>(items));
#if defined(_WIN32)
    using conversion = int (*)(char *, char *, char *, void *);
    // The name looked up encodes the signature int(char *, char *, char *, void *) with C++
    // linkage, so it has to agree with the conversion type above. The step through void (*)()
    // changes one function pointer type into another.
    const auto earlier = reinterpret_cast<conversion>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("rptlink.dll"), "?rux_to_html_old@@YAHPEAD00PEAX@Z")));
    if (!earlier)
        throw command_failure("rptlink.dll does not export the earlier conversion");
    return earlier(report.data(), page_template.data(), document.data(), item_list);
#else
    return rux_to_html_old(report.data(), page_template.data(), document.data(), item_list);
#endif
}

}  // namespace

int run_item_doc(const item_doc_options &options)
{
    // Holds the lists and, when no template is named, the scratch template file. It must live to
    // the end of the function, because the template is read again after the conversion.
    const document_inputs inputs(options.report, options.template_path, options.items_csv, options.object_db,
                                 default_item_report_template);
    const rl_list items = inputs.items();
    const std::string &template_path = inputs.template_path();

    const std::string &document = options.document;
    // The earlier conversion gets only the item list; the name list and the database identifier go
    // to the current one alone.
    const int written =
        options.legacy ? convert_earlier(options.report, template_path, document, items)
                       : rux_to_html(options.report.c_str(), template_path.c_str(), document.c_str(), items,
                                     inputs.names(), inputs.odb_id());
    if (!written)
        throw command_failure("cannot write the document '" + options.document + "' from '" + options.report + "'");

    // The anchors are recognised by the very template the document was made from, so the counts
    // follow a user's own template as well. If it lacks a token, the matching counts are 0.
    const std::string template_text = read_whole(template_path);
    const anchor_pattern page_pattern = find_anchor_pattern(template_text, "_DEST_PAGE_");
    if (options.legacy) {
        // The earlier conversion's anchors are looked for on two template lines, page and bulk,
        // with the prefixes ITEM and BULK; the other branch tells its three kinds apart by prefix
        // on the page line alone.
        auto linked = anchored_items(document, {page_pattern, find_anchor_pattern(template_text, "_DEST_BULK_")},
                                     {"ITEM", "BULK"});
        // Indexing the map creates an empty set for a prefix that was not found, so such a count
        // prints as 0.
        std::printf("%zu items with item pages, %zu items with bulk blocks\n", linked["ITEM"].size(),
                    linked["BULK"].size());
    } else {
        auto linked = anchored_items(document, {page_pattern}, {"_DD_", "_MX_", "_BK_"});
        std::printf("%zu items with design data, %zu items with summary blocks, %zu items with detailed bulks\n",
                    linked["_DD_"].size(), linked["_MX_"].size(), linked["_BK_"].size());
    }
    std::printf("document written to %s\n", options.document.c_str());
    return 0;
}

int run_scan(scan_target target, const std::string &report, const std::optional<std::string> &items_csv)
{
    require_readable_file(report, "report");
    owned_list items;
    fill_item_list(items, items_csv);
    int position = 0;
    int kind = 0;
    int calls = 0;
    // Each round passes position to the library, which moves it on for the next round. The loop
    // ends at the end mark, or by an exception on failure or lack of progress.
    for (;;) {
        // The position before the call, kept for the printed line, the failure messages and the
        // progress check.
        const int start = position;
        unsigned int number = 0;
        // Emptied in each round, so that text from the previous item is not printed when a call
        // leaves the buffer alone.
        char text_buffer[RPTLINK_DIRECT_TEXT_SIZE] = "";
        page_text text;
        switch (target) {
        case scan_target::sheets:
            // The library's text is owned by page_text, which releases it at the end of the round,
            // also when a throw or break leaves the loop.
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
        // The text "1" marks the end of the walk, not an item. The test stands outside the switch
        // so that break leaves the loop, and before the count so that the mark is not counted.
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
        // A call that returns text without moving the position would be repeated with the same
        // input, so the walk is stopped here instead of looping.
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
