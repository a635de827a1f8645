// Splits the item pieces of a project report into one page per item. Three passes fill the
// item's part files: the design data pages and area bulk items, the detailed bulk listing, and
// the blocks of the component design-data table; then every item's page is written from the
// item-page template, as for an item report, with the project report's names and marker line.
#include <string>

#include "component_blocks.h"
#include "design_data_pages.h"
#include "frame/export_guard.h"
#include "frame/line_reader.h"
#include "frame/page_writer.h"
#include "frame/part_files.h"
#include "frame/sheet_kinds.h"
#include "item_extraction/bulk_listing.h"
#include "report_format.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

// The text of a scanner's result without its status character.
std::string_view without_status(const std::string &text) { return std::string_view(text).substr(1); }

// Each design data page or area bulk item goes to the item's page part file. An area bulk
// item's total is the item's component text, also when the item was met before.
bool split_design_data(line_reader &report, page_split &split)
{
    design_data_scan scan;
    // The scanner leaves the kind as it was while it goes on inside an area bulk report, so its
    // later items keep kind 3.
    int kind = kind_number(sheet_kind::none);
    for (;;) {
        scan.page_kind = kind;
        const design_data_outcome outcome = scan_next_design_data_page(report, scan);
        kind = scan.page_kind;
        if (outcome != design_data_outcome::page)
            return outcome == design_data_outcome::no_more_pages;
        const int number = static_cast<int>(scan.item_number);
        if (!split.parts().write_piece(piece_kind::page, number, without_status(scan.page_text)))
            return false;
        const bool area_bulk_item = kind == kind_number(sheet_kind::area_bulk);
        if (!split.pages().add_item(number, kind, area_bulk_item ? std::string_view(scan.component_text) : "") &&
            area_bulk_item)
            split.pages().replace_direct_text(number, scan.component_text);
    }
}

// Each component block goes to the item's block part file (the component number is the item
// number), and its totals become the item's component text, whatever the earlier passes gave.
bool split_component_blocks(line_reader &report, page_split &split)
{
    component_block_scan scan;
    for (;;) {
        const component_block_outcome outcome = scan_next_component_block(report, scan);
        if (outcome != component_block_outcome::block)
            return outcome == component_block_outcome::no_more_blocks;
        const int number = static_cast<int>(scan.component_number);
        if (!split.parts().write_piece(piece_kind::summary, number, without_status(scan.block_text)))
            return false;
        if (!split.pages().add_item(number, kind_number(sheet_kind::none), scan.component_text))
            split.pages().replace_direct_text(number, scan.component_text);
    }
}

int create_project_item_pages(const char *report_path, const char *template_path, const char *out_dir,
                              host_lists lists, rl_list item_list)
{
    if (!report_path || !template_path || !out_dir)
        return 0;
    // One stream for the design data pages, one for the component blocks.
    line_reader design_data = line_reader::open(report_path);
    line_reader component_table = line_reader::open(report_path);
    line_reader template_file = line_reader::open(template_path);
    if (!design_data || !component_table || !template_file)
        return 0;
    page_split split(project_report_pages, template_file, out_dir, lists, item_list);
    if (!split_design_data(design_data, split) || !split_bulk_listing(report_path, split) ||
        !split_component_blocks(component_table, split))
        return 0;
    return split.write_pages();
}

}  // namespace

}  // namespace rptlink

extern "C" RPTLINK_API int RUV_create_indiv_files(const char *report_path, const char *template_path,
                                                  const char *out_dir, rl_list item_numbers, rl_list page_names,
                                                  rl_list direct_texts, rl_list item_list)
{
    // Only the scanners show a message when memory runs out in them.
    return rptlink::guarded(0, nullptr, [&] {
        return rptlink::create_project_item_pages(report_path, template_path, out_dir,
                                                  rptlink::host_lists{item_numbers, page_names, direct_texts},
                                                  item_list);
    });
}
