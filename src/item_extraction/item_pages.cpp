// Splits an item report into one page per item. The sheets and the bulk listing are walked
// first; each item's pieces wait in part files in the output directory, and then every item's
// page is written from the template with its pieces inserted.
#include <string>

#include "bulk_listing.h"
#include "frame/export_guard.h"
#include "frame/line_reader.h"
#include "frame/page_writer.h"
#include "frame/part_files.h"
#include "frame/report_files.h"
#include "page_scanner.h"
#include "report_format.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

// Each sheet, cut before its summary block, and the block go to the item's part files.
bool split_sheets(const char *report_path, page_split &split)
{
    line_reader report = open_report(report_path);
    if (!report)
        return false;
    sheet_scan scan;
    for (;;) {
        const sheet_outcome outcome = scan_next_sheet(report, scan);
        if (outcome != sheet_outcome::sheet)
            return outcome != sheet_outcome::failed;
        const int number = static_cast<int>(scan.item_number);
        // The sheet text without its status character.
        const std::string_view text = std::string_view(scan.page_text).substr(1);
        const std::size_t summary_at = find_summary_block(text);
        if (!split.parts().write_piece(piece_kind::page, number, text.substr(0, summary_at)))
            return false;
        split.pages().add_item(number, scan.sheet_kind, scan.direct_text);
        if (summary_at != std::string_view::npos &&
            !split.parts().write_piece(piece_kind::summary, number, text.substr(summary_at + 1)))
            return false;
    }
}

int create_item_pages(const char *report_path, const char *template_path, const char *out_dir, host_lists lists,
                      rl_list item_list)
{
    if (!report_path || !template_path || !out_dir)
        return 0;
    line_reader template_file = line_reader::open(template_path);
    if (!template_file)
        return 0;
    page_split split(item_report_pages, template_file, out_dir, lists, item_list);
    if (!split_sheets(report_path, split) || !split_bulk_listing(report_path, split))
        return 0;
    return split.write_pages();
}

}  // namespace

}  // namespace rptlink

extern "C" RPTLINK_API int RUX_Create_indiv_files(const char *report_path, const char *template_path,
                                                  const char *out_dir, rl_list item_numbers, rl_list page_names,
                                                  rl_list direct_texts, rl_list item_list)
{
    return rptlink::guarded(0, [&] {
        return rptlink::create_item_pages(report_path, template_path, out_dir,
                                          rptlink::host_lists{item_numbers, page_names, direct_texts}, item_list);
    });
}
