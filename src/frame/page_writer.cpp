/*
 * Items are collected first and turned into pages later: add_item enters a number once,
 * replace_direct_text may change its text, and write_pages walks the number list. The host's lists
 * are shared state matched by position. Part files must be complete before write_pages, which
 * takes only those parts_ records as written. page_split owns the objects that page_writer refers
 * to.
 */
#include "page_writer.h"

#include <string>

#include "anchor_names.h"
#include "paths.h"
#include "report_lines.h"

namespace rptlink {

bool page_writer::add_item(int number, int sheet_kind, std::string_view direct_text)
{
    const std::string text = std::to_string(number);
    if (list2_member(lists_.item_numbers, text.c_str()))
        return false;
    // Both lists grow at the end together, so an item has the same position in each;
    // replace_direct_text relies on that.
    list2_append(lists_.item_numbers, text.c_str(), sheet_kind);
    list2_append_to_end(lists_.direct_texts, std::string(direct_text).c_str(), 0);
    return true;
}

void page_writer::replace_direct_text(int number, std::string_view direct_text)
{
    // The item's entry in the direct texts stands at its position in the item numbers.
    const int position = list2_get_item_location(lists_.item_numbers, std::to_string(number).c_str());
    list2_replace_data_location(lists_.direct_texts, position, std::string(direct_text).c_str(), 0);
}

bool page_writer::write_pages()
{
    page_numbering numbering(parts_.directory(), std::string(format_.page_prefix));
    const int count = list2_length(lists_.item_numbers);
    for (int i = 0; i < count; ++i) {
        uint64_t kind = 0;
        const char *entry = list2_get_item(lists_.item_numbers, i, &kind);
        const int number = read_number(entry ? entry : "");
        // Only the pieces that this call wrote go into the page.
        per_piece<page_piece> pieces;
        // Opening the part files here settles which pieces are present before the template is
        // filled: a line linking to an absent piece is dropped.
        for (piece_kind piece : piece_kinds)
            if (parts_.written(piece, number))
                pieces[piece] = page_piece(parts_.path(piece, number));
        const long page_number = numbering.next_free();
        list2_add_item(lists_.page_names, numbering.page_name(page_number).c_str(), i, 0);

        page_values values;
        values.name = names_.name(number);
        values.number = std::to_string(number);
        values.sheet_caption = sheet_caption(static_cast<int>(kind));
        const std::string base = anchor_base(values.name);
        for (piece_kind piece : piece_kinds)
            values.anchors[piece] = std::string(format_.anchor_prefixes[piece]) + base;

        output_file page = output_file::create(numbering.page_path(page_number));
        if (!page)
            return false;
        // values.time is only a view of this buffer, which must therefore live until write_page
        // returns.
        char time[512] = "";  // the utility library's time buffer
        timefunc_get_local_time(time);
        values.time = time;
        if (!format_.marker_line.empty()) {
            page.write(format_.marker_line);
            page.write("\n");
        }
        template_.write_page(page, values, pieces);
        if (!page.close())
            return false;
    }
    return true;
}

// pages_ keeps references to the three members before it, so their declaration order matters;
// format is held by reference too and must outlive the split.
page_split::page_split(const page_format &format, line_reader &template_file, const char *out_dir, host_lists lists,
                       rl_list item_list)
    : template_(template_file),
      parts_(output_directory(out_dir)),
      names_(item_list),
      pages_(format, template_, parts_, lists, names_)
{
}

}  // namespace rptlink
