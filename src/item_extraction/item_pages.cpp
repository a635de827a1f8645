// Splits an item report into one page per item. The sheets and the bulk listing are walked
// first; each item's pieces wait in part files in the output directory, and then every item's
// page is written from the template with its pieces inserted.
#include <array>
#include <string>

#include "bulk_listing.h"
#include "frame/anchor_names.h"
#include "frame/export_guard.h"
#include "frame/files.h"
#include "frame/item_names.h"
#include "frame/paths.h"
#include "frame/report_lines.h"
#include "frame/siblings.h"
#include "item_page_template.h"
#include "page_scanner.h"
#include "part_files.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

constexpr item_page_anchors item_report_anchors{"RUXIT_", "RUXMX_", "RUXBK_"};

// Writes one piece of an item, followed by a line end, into its part file.
bool write_piece(part_files &files, int number, std::string_view text)
{
    bool first = false;
    output_file file = files.open_next_piece(number, first);
    if (!file)
        return false;
    file.write(text);
    file.write("\n");
    return file.close();
}

class item_report_splitter {
public:
    item_report_splitter(const char *report_path, std::string directory, rl_list item_numbers, rl_list page_names,
                         rl_list direct_texts, rl_list item_list)
        : report_path_(report_path), directory_(std::move(directory)), item_numbers_(item_numbers),
          page_names_(page_names), direct_texts_(direct_texts), names_(item_list)
    {
    }

    bool split_sheets();
    bool split_bulks();
    bool write_pages(const item_page_template &page_template);

private:
    void record_item(unsigned number, int kind, const std::string &direct_text);

    const char *report_path_;
    std::string directory_;
    rl_list item_numbers_;
    rl_list page_names_;
    rl_list direct_texts_;
    item_name_index names_;
};

// An item enters the host's lists once, with the kind and direct text of its first sheet.
void item_report_splitter::record_item(unsigned number, int kind, const std::string &direct_text)
{
    const std::string text = std::to_string(static_cast<int>(number));
    if (!list2_member(item_numbers_, text.c_str())) {
        list2_append(item_numbers_, text.c_str(), kind);
        list2_append_to_end(direct_texts_, direct_text.c_str(), 0);
    }
}

bool item_report_splitter::split_sheets()
{
    line_reader report = open_report(report_path_);
    if (!report)
        return false;
    part_files pages(directory_, 'P');
    part_files summaries(directory_, 'M');
    sheet_scan scan;
    for (;;) {
        std::optional<std::string> sheet = scan_next_sheet(report, scan);
        if (!sheet)
            return false;
        if (*sheet == "1")
            return true;
        const int number = static_cast<int>(scan.item_number);
        // The sheet text without its status character, cut before its summary block.
        std::string_view text = std::string_view(*sheet).substr(1);
        std::size_t summary_at = find_summary_block(text);
        if (!write_piece(pages, number, text.substr(0, summary_at)))
            return false;
        record_item(scan.item_number, scan.sheet_kind, scan.direct_text);
        if (summary_at != std::string_view::npos && !write_piece(summaries, number, text.substr(summary_at + 1)))
            return false;
    }
}

bool item_report_splitter::split_bulks()
{
    line_reader report = line_reader::open(report_path_);  // the bulk walk tells when it did not open
    bulk_part_files files(directory_);
    int position = 0;
    for (;;) {
        unsigned number = 0;
        int result = write_item_bulk_file(files, report, report_path_, &position, &number, 0, names_);
        if (result == 0)
            return false;
        if (result == 2)
            return true;
        const std::string text = std::to_string(static_cast<int>(number));
        if (!list2_member(item_numbers_, text.c_str())) {
            list2_append_to_end(item_numbers_, text.c_str(), 0);
            list2_append_to_end(direct_texts_, "", 0);
        }
    }
}

bool item_report_splitter::write_pages(const item_page_template &page_template)
{
    page_numbering numbering(directory_, "IT");
    const int count = list2_length(item_numbers_);
    for (int i = 0; i < count; ++i) {
        uint64_t kind = 0;
        const char *entry = list2_get_item(item_numbers_, i, &kind);
        const int number = read_number(entry ? entry : "");
        std::array<item_piece, 3> pieces{item_piece(part_file_path(directory_, 'P', number)),
                                         item_piece(part_file_path(directory_, 'M', number)),
                                         item_piece(part_file_path(directory_, 'B', number))};
        const long page_number = numbering.next_free();
        list2_add_item(page_names_, numbering.page_name(page_number).c_str(), i, 0);

        const std::string_view name = names_.name(number);
        const std::string anchor = anchor_base(name);
        output_file page = output_file::create(numbering.page_path(page_number));
        if (!page)
            return false;
        char time[512] = "";
        timefunc_get_local_time(time);
        item_page_values values;
        values.name = name;
        values.number = number;
        values.time = time;
        values.anchor_base = anchor;
        values.sheet_caption = sheet_caption(static_cast<int>(kind));
        page_template.write_page(page, values, pieces);
        if (!page.close())
            return false;
    }
    return true;
}

int create_item_pages(const char *report_path, const char *template_path, const char *out_dir, rl_list item_numbers,
                      rl_list page_names, rl_list direct_texts, rl_list item_list)
{
    if (!report_path || !template_path || !out_dir)
        return 0;
    std::string directory = output_directory(out_dir);
    line_reader template_file = line_reader::open(template_path);
    if (!template_file)
        return 0;
    const item_page_template page_template(template_file, item_report_anchors);
    item_report_splitter splitter(report_path, directory, item_numbers, page_names, direct_texts, item_list);
    if (!splitter.split_sheets() || !splitter.split_bulks())
        return 0;
    return splitter.write_pages(page_template) ? 1 : 0;
}

}  // namespace

}  // namespace rptlink

extern "C" RPTLINK_API int RUX_Create_indiv_files(const char *report_path, const char *template_path,
                                                  const char *out_dir, rl_list item_numbers, rl_list page_names,
                                                  rl_list direct_texts, rl_list item_list)
{
    return rptlink::guarded(0, [&] {
        return rptlink::create_item_pages(report_path, template_path, out_dir, item_numbers, page_names,
                                          direct_texts, item_list);
    });
}
