// A report (or document) whose last line lacks its line end: every reader takes that line as a
// complete line, so that each gives what it gives for the same file with the line end. Positions
// at the end of the file are shown as "end", and the documents and pages without their line ends,
// since the two files differ by that one byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "project_report/project_report_load.h"
#include "project_report/report_structure.h"
#include "project_report/report_subtitle.h"
#include "project_report/sample_reports.h"
#include "support/fixtures.h"
#include "support/item_reports.h"
#include "support/library_state.h"
#include "support/project_reports.h"
#include "support/sample_inputs.h"
#include "support/topic_trees.h"
#include "rptlink/rptlink.h"

namespace rptlink::testing {
namespace {

// Copies the text together with its terminating null, so "ab" gives three elements. The earlier
// conversion takes its paths as char pointers that are not const, which c_str() cannot supply.
std::vector<char> writable(const std::string &text) { return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1); }

// Drops every line feed and carriage return, not just the last, so "a\nb\n" and "a\nb" both become
// "ab". A reader that copies the last line end into its output thus compares equal to one that had
// none to copy. A difference in line ends alone, anywhere in the output, does not show.
std::string without_line_ends(std::string_view text)
{
    std::string kept;
    for (char c : text)
        if (c != '\n' && c != '\r')
            kept += c;
    return kept;
}

// What one reader gives for the report at path of size bytes.
class reading {
public:
    // The size must be that of the file as written, since position() compares against it. The
    // directory is held by reference and has to outlive the reading. The item list gets both the
    // item report's and the project report's entries, so that one reading serves either kind of
    // report.
    reading(std::string path, long long size, const scratch_directory &dir) : path_(std::move(path)), size_(size), dir_(dir)
    {
        samples::fill_item_list(items_);
        samples::fill_project_item_list(items_);
    }

    // The two files of a case differ in size by one, so a reader that stops at the end gives, say,
    // 100 for one and 99 for the other. Both show as "end", while a position one short of its own
    // file's end stays a number and makes the comparison fail.
    std::string position(long long at) const { return at == size_ ? "end" : std::to_string(at); }
    // The brackets keep an empty text, "[]", apart from a null pointer, "null".
    std::string text(const char *text) const { return text ? "[" + without_line_ends(text) + "]" : "null"; }

    // The calls of the item page scanner, from the start until its end mark.
    std::string item_sheets(bool locate) const
    {
        std::string shown;
        // Both variables live across the calls: the scanner takes its place in the report from the
        // first and leaves the next one there. The limit of 20 calls ends the loop even if a
        // scanner never reaches its end mark.
        int at = 0, kind = 0;
        for (int call = 0; call < 20; ++call) {
            // Cleared for each call, so that a value left from the page before cannot pass for one
            // that this call gave.
            char direct[RPTLINK_DIRECT_TEXT_SIZE] = "";
            unsigned item = 0;
            page_text sheet(Get_ItemPage_and_Direct_many(path_.c_str(), direct, &at, &item, locate, &kind));
            shown += position(at) + " " + std::to_string(item) + " " + std::to_string(kind) + " " + direct + text(sheet.get());
            // Locating takes a single call. Otherwise a null page or the page "1" ends the scan,
            // and as both are added to the text before this check, the way a scan ends is compared
            // too.
            if (locate || !sheet || std::string_view(sheet.get()) == "1")
                break;
        }
        return shown;
    }

    // Steps through the report as item_sheets does, but this export takes the item list as input
    // and gives neither a kind nor a direct text.
    std::string item_bulks(bool locate) const
    {
        std::string shown;
        int at = 0;
        for (int call = 0; call < 20; ++call) {
            unsigned item = 0;
            page_text bulks(Get_Item_Bulks(path_.c_str(), &at, &item, locate, items_));
            shown += position(at) + " " + std::to_string(item) + text(bulks.get());
            if (locate || !bulks || std::string_view(bulks.get()) == "1")
                break;
        }
        return shown;
    }

    // The project report's counterpart of item_sheets. It has no locating mode, so only a null
    // page, the page "1" or the call limit ends it.
    std::string design_data_pages() const
    {
        std::string shown;
        int at = 0, kind = 0;
        for (int call = 0; call < 20; ++call) {
            char component[RPTLINK_DIRECT_TEXT_SIZE] = "";
            unsigned item = 0;
            page_text page(RUVGetNextItemPageAndComp(path_.c_str(), &at, component, &item, &kind));
            shown += position(at) + " " + std::to_string(item) + " " + std::to_string(kind) + " " + component + text(page.get());
            if (!page || std::string_view(page.get()) == "1")
                break;
        }
        return shown;
    }

    // The pages of a split, each named with its text.
    std::string item_pages(bool project) const
    {
        const std::string out = dir_.file("pages");
        // Both readings of a case split into the same directory. Without emptying it, a page that
        // only the first one wrote would be counted for the second as well.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        host_list numbers, pages, directs;
        // Pins the time to one day after the epoch, so that pages which show a time do not differ
        // merely because the two splits ran at different moments.
        scoped_environment_variable fixed_time("SOURCE_DATE_EPOCH", "86400");
        const int result = (project ? RUV_create_indiv_files : RUX_Create_indiv_files)(
            path_.c_str(), samples::item_page_template.c_str(), out.c_str(), numbers, pages, directs, items_);
        // The names are listed along with the texts, so a page that is missing, added or named
        // differently changes the result as much as a changed text does.
        std::string shown = std::to_string(result);
        for (const std::string &name : directory_entries(out))
            shown += " " + name + text(read_file(out + "/" + name).c_str());
        return shown;
    }

    std::string item_document(bool earlier) const
    {
        const std::string document = dir_.file("document.htm");
        // The second reading uses the same document path. With the old file gone, a conversion
        // that writes nothing shows "null" instead of the text of the reading before.
        std::filesystem::remove(document);
        int result = 0;
        if (earlier) {
            // This export wants writable paths and the item list as a pointer. The list's handle
            // is an integer, so it is first widened to the size of a pointer and then cast.
            std::vector<char> report = writable(path_), page_template = writable(samples::item_report_template),
                              html = writable(document);
            result = rux_to_html_old(report.data(), page_template.data(), html.data(),
                                     reinterpret_cast<void *>(static_cast<uintptr_t>(items_.handle())));
        } else {
            result = rux_to_html(path_.c_str(), samples::item_report_template.c_str(), document.c_str(), items_, items_, 0);
        }
        // The string from read_file is a temporary that lives until the end of this whole
        // statement, so the pointer taken from it is still valid while text() copies it.
        return std::to_string(result) + text(file_exists(document) ? read_file(document).c_str() : nullptr);
    }

    // Loading fills the global report_structure, from which the sections are then read, so the
    // load has to come first. Each section shows as its name and range, and the last one is
    // expected to reach "..end".
    std::string project_load() const
    {
        std::string shown = std::to_string(load_project_report(path_.c_str()));
        for (const section_entry &entry : report_structure->section_table)
            shown += " " + entry.name + " " + position(entry.start_pos) + ".." + position(entry.end_pos);
        const std::string *subtitle = get_report_subtitle(path_.c_str());
        return shown + " subtitle " + (subtitle ? *subtitle : "none");
    }

    // One topic over the whole report, of each kind whose lines the copier looks into.
    std::string topics() const
    {
        // Builds a root with one entry, "Appendices", and the three topics below it. Each record
        // runs from 0 to 99999999, far past the end of these small reports, so every topic covers
        // the last line.
        tree_builder tree;
        auto topic = [&](const std::string &title) { return tree.record(title, 0, 99999999); };
        const rl_list root = tree.list({{"Appendices", tree.list({{"Detailed bulks", topic("Detailed bulks")},
                                                                  {"Design data sheets", topic("Design data sheets")},
                                                                  {"Equipment List", topic("Equipment List")}})}});
        const std::string document = dir_.file("navigation.htm");
        const int result = list2_to_html(path_.c_str(), root, nullptr, nullptr, samples::navigation_template.c_str(),
                                         document.c_str(), items_, items_, 0);
        return std::to_string(result) + text(read_file(document).c_str());
    }

    std::string block() const
    {
        char *found = sphtml_extract_URL("Last", path_.c_str());
        // The text is copied into a string before the buffer is freed, as the pointer must not be
        // read afterwards.
        const std::string shown = text(found);
        sphtml_url_free_buffer(found);
        return shown;
    }

    // Shows two numbers, the file type and then the project report check, as in "2 1".
    std::string document_kind() const
    {
        return std::to_string(get_qor_report_file_type(path_.c_str())) + " " + std::to_string(is_ruv_file(path_.c_str()));
    }

private:
    std::string path_;
    long long size_;
    const scratch_directory &dir_;
    host_list items_;
};

// The order matters: name_of uses an enumerator's value as an index into its names. A new reader
// needs a name at the same place there and a case in read_with.
enum class reader {
    item_sheets,
    item_sheets_located,
    item_bulks,
    item_bulks_located,
    item_pages,
    item_document,
    earlier_item_document,
    design_data_pages,
    project_item_pages,
    project_load,
    topics,
    block,
    document_kind,
};

const char *name_of(reader which)
{
    constexpr const char *names[] = {"item sheets",    "item sheets located", "item bulks",       "item bulks located",
                                     "item pages",     "item document",       "earlier document", "design data pages",
                                     "project pages",  "project load",        "topics",           "block",
                                     "document kind"};
    return names[static_cast<int>(which)];
}

std::string read_with(reader which, const reading &r)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a reader added without one.
    switch (which) {
    case reader::item_sheets: return r.item_sheets(false);
    case reader::item_sheets_located: return r.item_sheets(true);
    case reader::item_bulks: return r.item_bulks(false);
    case reader::item_bulks_located: return r.item_bulks(true);
    case reader::item_pages: return r.item_pages(false);
    case reader::item_document: return r.item_document(false);
    case reader::earlier_item_document: return r.item_document(true);
    case reader::design_data_pages: return r.design_data_pages();
    case reader::project_item_pages: return r.item_pages(true);
    case reader::project_load: return r.project_load();
    case reader::topics: return r.topics();
    case reader::block: return r.block();
    case reader::document_kind: return r.document_kind();
    }
    return {};
}

// Equal readings alone prove little, since a reader that finds nothing in either file gives equal
// results too. The expected part shows that the first reader really got to the content in
// question.
struct last_line_case {
    const char *what;
    std::string text;  // ends with its last line's line end
    std::vector<reader> readers;
    std::string shown;  // a part of what the first reader gives
};

const std::string no_sheet_bulks = lines({"  COST ESTIMATE ITEM REPORT", bulk_listing_title_line(), "",
                                          bulk_listing_line("PMP0001", "PIPE 2IN CS"), bulk_listing_line("PMP0001", "VALVE")});
// The item sheet scanner is expected to give "end 4 3 1,500" here: the position at the end of the
// file, "004" as item 4, kind 3, and the amount as the direct text.
const std::string no_sheet_area_item =
    lines({"  COST ESTIMATE ITEM REPORT", "\f", area_bulk_title, "", area_bulk_item("SD", "004", "1,500")});
const std::string design_data_page = equipment_page("101", lines({"  CAPACITY  89.6 M3/H"}));

// Every reader of an item report, the one a case is about first.
std::vector<reader> item_readers(reader first)
{
    // The loop skips the reader already placed in front, so each of the seven item report readers
    // runs once.
    std::vector<reader> readers{first};
    for (reader r : {reader::item_sheets, reader::item_sheets_located, reader::item_bulks, reader::item_bulks_located,
                     reader::item_pages, reader::item_document, reader::earlier_item_document})
        if (r != first)
            readers.push_back(r);
    return readers;
}

std::vector<last_line_case> last_line_cases()
{
    const std::string third_line = "  QOR PLANT ESTIMATE  UNIT 100";
    // Shared by two cases. The title card case turns its "2*  T 1" and "2*  T 2" lines into other
    // cards and appends a new "2*  T 1" line, so the only title left to find is the one on the
    // last line.
    const std::string contents_report = table_of_contents_report(line_ends::lf).text;
    return {
        // Without a sheet the first sheet is found at the end of the report, and the earlier
        // conversion writes its links table.
        {"a bulk line after no sheet", no_sheet_bulks, item_readers(reader::earlier_item_document), "_LINKS_BODY_START_"},
        {"an area bulk item after no sheet", no_sheet_area_item, item_readers(reader::item_sheets), "end 4 3 1,500"},
        {"an item sheet's last line", design_data_page, item_readers(reader::item_sheets), "CAPACITY  89.6"},
        {"an item sheet's title", equipment_page("1", ""), item_readers(reader::item_sheets), "EQUIPMENT ITEM"},
        // The third line after a page line is read, whether it shows a continued page or not.
        {"the third line after a project page line", design_data_page + lines({"\f", "  PROJECT DESIGN DATA", "", third_line}),
         {reader::design_data_pages, reader::project_item_pages}, "CAPACITY  89.6"},
        {"the third line of a continued project page",
         design_data_page + lines({"\f", "  PROJECT DESIGN DATA", "", at_column(65, "(CONT)", third_line)}),
         {reader::design_data_pages, reader::project_item_pages}, "CAPACITY  89.6"},
        {"a component table's closing rule",
         component_table({{dash_line("102"), data_line("SHELL CS"), total_line("12,000", "120")}}),
         {reader::project_item_pages}, "SHELL CS"},
        {"a project report's bar charts", contents_report, {reader::project_load}, "..end subtitle EXAMPLE PLANT EXPANSION"},
        // The subtitle's card, read on past the statistics' end line.
        {"an input statistics title card",
         with_line_replaced(with_line_replaced(contents_report, "  2*  T 1", "  1*  CARD"), "  2*  T 2", "  1*  CARD") +
             "  2*  T 1   LAST TITLE\n",
         {reader::project_load}, "subtitle LAST TITLE"},
        {"a topic's equipment list item",
         lines({" " + std::string(127, '='), dash_line("102"), data_line("SHELL CS"), data_line("HEAD CS"),
                data_line("NOZZLES 4")}),
         {reader::topics}, "SHELL CS"},
        {"a block's start marker line", lines({"<! RUV FILE>", "<!START \"Last\">"}), {reader::block}, "[<!START"},
        {"a block's end marker line", lines({"<!START \"Last\">", "text", "<!END \"Last\">"}), {reader::block}, "<!END"},
        {"a document's only line", lines({"<! RUV FILE>"}), {reader::document_kind}, "2 1"},
    };
}

TEST(LastLineWithoutLineEnd, EveryReaderTakesItAsACompleteLine)
{
    scratch_directory dir;
    const scoped_current_directory here(dir.path());  // the report by a path without a "."
    message_capture messages;
    for (const last_line_case &c : last_line_cases()) {
        // The second text is made by cutting one character. If that were not the line end, the two
        // files would differ in content and the comparison would mean nothing.
        ASSERT_TRUE(c.text.ends_with('\n')) << c.what;
        for (reader which : c.readers) {
            SCOPED_TRACE(std::string(c.what) + ", " + name_of(which));
            std::vector<std::string> shown;
            // The order fixes the indexes used below: shown[0] is with the line end and shown[1]
            // without it.
            for (const std::string &text : {c.text, c.text.substr(0, c.text.size() - 1)}) {
                // Both files are written to the same path, so anything the library remembers about
                // a report could otherwise carry over from the first reading to the second.
                reset_every_library_state();
                const std::string path = "report.txt";
                // Bare line feeds keep the file's size equal to text.size(), which the reading
                // needs to recognize the end.
                write_file(path, text, line_ends::lf);
                shown.push_back(read_with(which, reading(path, static_cast<long long>(text.size()), dir)));
            }
            EXPECT_EQ(shown[1], shown[0]) << "the first: with the line end; the second: without";
            // Only the reader a case is about must find the expected part. The others may find
            // nothing, as long as they do so for both files.
            if (which == c.readers.front()) {
                EXPECT_NE(shown[0].find(c.shown), std::string::npos) << shown[0];
            }
        }
    }
    // One capture spans all the cases. The streamed part is evaluated only when the check fails,
    // so front() is not called on an empty list.
    EXPECT_TRUE(messages.messages().empty()) << messages.messages().front();
}

}  // namespace
}  // namespace rptlink::testing
