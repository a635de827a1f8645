// The project report load over any text: it ends with 0 and a section table whose records lie
// in the report in file order, or with one of its result codes and an empty table. The topic
// tree and the subtitle are made from every table that loads, and the export converts the same
// report into its navigation document, whose blocks come out by their names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project_report/report_structure.h"
#include "fuzz_support.h"
#include "project_report/project_report_load.h"
#include "project_report/report_subtitle.h"
#include "project_report/topic_tree.h"
#include "rptlink/rptlink.h"

namespace {

using namespace rptlink::fuzz;
using rptlink::report_structure;

bool is_load_code(int code)
{
    // RPTLINK_NAV_NO_TITLE_LINE is taken out of the range because it is a result of writing the
    // document, not of loading a report.
    return code == RPTLINK_NAV_DONE || (code >= RPTLINK_LOAD_BAD_PATH && code <= RPTLINK_LOAD_OUT_OF_MEMORY &&
                                        code != RPTLINK_NAV_NO_TITLE_LINE);
}

// Checks the process-wide section table of the report just loaded, going through its records in
// file order.
void check_table(std::string_view report)
{
    const rptlink::section_records &table = report_structure->section_table;
    check(table.size() >= 3, "a loaded report with fewer than three sections");
    // An upper bound for the page count of each single record; the counts are not added up.
    std::size_t form_feeds = 0;
    for (char c : report)
        form_feeds += c == '\f';
    rptlink::file_offset previous_end = 0;
    char letter = 'A';
    for (const rptlink::section_entry &entry : table) {
        check(entry.page_count <= form_feeds, "more pages counted than the report has form feeds");
        // Group headings carry zero offsets. Skipping them leaves previous_end alone, so sections
        // 0-100 and 100-250 with a heading between them still pass.
        if (entry.group_flag) {
            check(entry.start_pos == 0 && entry.end_pos == 0 && entry.page_count == 0 && entry.category == 'R',
                  "a group heading record with offsets or pages");
            continue;
        }
        // Equality is allowed, since a section may start right where the last one ended; gaps are
        // allowed as well.
        check(entry.start_pos >= previous_end, "a section that starts before the one before it ends");
        check(entry.end_pos >= entry.start_pos, "a section that ends before it starts");
        check(entry.end_pos <= static_cast<rptlink::file_offset>(report.size()), "a section beyond the report");
        previous_end = entry.end_pos;
        if (entry.appendix_letter) {
            // Letters must run A, B, C without a gap. Records without a letter use none up, so
            // other sections may stand between appendices.
            check(entry.appendix_letter == letter && entry.category == 'A', "appendix letters out of turn");
            ++letter;
        }
    }
}

// Builds the tree from the section table in report_structure, so a report must have loaded first.
// Below the chapters an entry is either a topic record or a group of such records.
void check_tree()
{
    rptlink::topic_tree tree = rptlink::build_topic_tree();
    const int chapters = list2_length(tree.root());
    check(chapters == 4 || chapters == 5, "a topic tree without four or five chapters");
    for (int c = 0; c < chapters; ++c) {
        uint64_t chapter = 0;
        list2_get_item(tree.root(), c, &chapter);
        for (int s = 0; s < list2_length(chapter); ++s) {
            uint64_t section = 0;
            list2_get_item(chapter, s, &section);
            // A record is a leaf with nothing below it to walk; what does not read as one must be
            // a group.
            if (rptlink::read_topic_record(section))
                continue;
            // A group: a pair list of at most two topic records.
            check(list2_length(section) <= 2, "a group with more than two topics");
            for (int t = 0; t < list2_length(section); ++t) {
                uint64_t record = 0;
                list2_get_item(section, t, &record);
                const auto topic = rptlink::read_topic_record(record);
                // Groups do not nest: each entry has to read as a topic record, and one without
                // pages should not have been put in.
                check(topic && topic->page_count >= 1, "a group topic without its record");
            }
        }
    }
}

}  // namespace

// Loads the report, checks the table and the tree made from it, then exports the same file and
// checks the document. The order matters, as all these steps share report_structure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    silence_messages();
    reset_library_state();
    static const std::string path = scratch_file("report.txt");
    const std::string_view report = as_text(data, size);
    write_bytes(path, report);

    const int code = rptlink::load_project_report(path.c_str());
    check(is_load_code(code), "a load result that is no load code");
    if (code != RPTLINK_NAV_DONE) {
        // A refused report ends the run here, but must not leave a half-filled table behind.
        check(report_structure->section_table.empty(), "a failed load leaves records");
        return 0;
    }
    check_table(report);
    // Kept because the export loads the report again into the same table, and the count must come
    // out equal.
    const std::size_t sections = report_structure->section_table.size();
    // A null pointer is accepted, so a report may load without having a subtitle.
    if (const std::string *subtitle = rptlink::get_report_subtitle(path.c_str()))
        check(subtitle->size() <= 60, "a subtitle longer than its 60 positions");
    check_tree();

    // The navigation document of the report that loads, with its navigation tree.
    static const std::string template_path = scratch_file("navigation.htm");
    static const std::string document = scratch_file("navigation-document.htm");
    write_bytes(template_path, full_navigation_template);
    // The export takes a writable path, so it gets a copy, with the terminating NUL added by hand
    // because the iterators stop before it.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    host_list items;
    fill_item_list(items.get());
    rl_list nav_tree = 0;
    check(sp_link_splitter_htm(buffer.data(), template_path.c_str(), document.c_str(), &nav_tree, items.get(),
                               items.get(), 0) == RPTLINK_NAV_DONE,
          "the export fails on a report that loads");
    check(report_structure->section_table.size() == sections, "a second load of the same report differs");
    // The tree is built afresh from the table the export left, to compare chapter counts.
    check(list2_length(nav_tree) == list2_length(rptlink::build_topic_tree().root()),
          "a navigation tree without a node per chapter");
    // The navigation tree is handed over to the caller, and without this release each input would
    // leave one behind.
    delete_list_tree(nav_tree);
    check_navigation_document(document, report);
    return 0;
}
