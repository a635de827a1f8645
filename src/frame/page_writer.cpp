#include "page_writer.h"

#include <string>

#include "anchor_names.h"
#include "own_files.h"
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

namespace {

// Gives a written page the first free page name from number on: a name that another process
// claimed since the search counts as taken, and the search goes on after it. The number claimed;
// 0 when the system refuses the move.
long claim_page_name(own_file &page, page_numbering &numbering, long number)
{
    for (;;) {
        switch (claim_name(page, numbering.page_path(number))) {
        case claim::claimed:
            numbering.taken(number);
            return number;
        case claim::taken:
            numbering.taken(number);
            number = numbering.next_free();
            break;
        case claim::failed:
            return 0;
        }
    }
}

}  // namespace

bool page_writer::write_pages()
{
    page_numbering numbering(parts_.directory(), std::string(format_.page_prefix));
    const int count = list2_length(lists_.item_numbers);
    for (int i = 0; i < count; ++i) {
        uint64_t kind = 0;
        const char *entry = list2_get_item(lists_.item_numbers, i, &kind);
        const int number = read_number(entry ? entry : "");

        page_values values;
        values.name = names_.name(number);
        values.number = std::to_string(number);
        values.sheet_caption = sheet_caption(static_cast<int>(kind));
        const std::string base = anchor_base(values.name);
        for (piece_kind piece : piece_kinds)
            values.anchors[piece] = std::string(format_.anchor_prefixes[piece]) + base;

        // The page is written under a name of its own and appears under its page name whole.
        const long first_free = numbering.next_free();
        new_own_file page = create_own_file(numbering.page_stem(first_free), ".tmp");
        if (!page.file)
            return false;
        char time[512] = "";  // the utility library's time buffer
        timefunc_get_local_time(time);
        values.time = time;
        if (!format_.marker_line.empty()) {
            page.file.write(format_.marker_line);
            page.file.write("\n");
        }
        {
            // Only the pieces that this call wrote go into the page.
            per_piece<page_piece> pieces;
            for (piece_kind piece : piece_kinds)
                if (parts_.written(piece, number))
                    pieces[piece] = page_piece(parts_.path(piece, number));
            template_.write_page(page.file, values, pieces);
        }
        parts_.remove(number);
        if (!page.file.close())
            return false;
        const long page_number = claim_page_name(page.name, numbering, first_free);
        if (page_number == 0)
            return false;
        list2_add_item(lists_.page_names, numbering.page_name(page_number).c_str(), i, 0);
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
