// Writes the item pages of a splitter call: for every item in the host's item-number list, in
// order, the template filled for the item with the pieces that the call wrote for it, under the
// first free page name, and that name in the host's page list.
#ifndef RPTLINK_FRAME_PAGE_WRITER_H
#define RPTLINK_FRAME_PAGE_WRITER_H

#include <string_view>

#include "item_names.h"
#include "line_reader.h"
#include "page_format.h"
#include "page_template.h"
#include "part_files.h"
#include "siblings.h"

namespace rptlink {

// The lists a splitter fills for the host, entry i of each belonging to the same item.
struct host_lists {
    rl_list item_numbers = 0;  // the item number in decimal; data word: the sheet kind
    rl_list page_names = 0;    // the page's file name
    rl_list direct_texts = 0;  // the item's direct (or component) text
};

class page_writer {
public:
    page_writer(const page_format &format, const page_template &page_template, part_files &parts,
                host_lists lists, const item_name_index &names)
        : format_(format), template_(page_template), parts_(parts), lists_(lists), names_(names)
    {
    }

    // An item enters the host's lists once, with the sheet kind and the text it is first met
    // with; true when it entered now.
    bool add_item(int number, int sheet_kind, std::string_view direct_text);
    // Gives an item already in the lists another direct text (a project report's component text).
    void replace_direct_text(int number, std::string_view direct_text);

    // One page for each entry of the item-number list; each item's part files are removed once
    // its page holds them. False when a page cannot be created, does not reach the disk whole or
    // cannot take its name; the pages and list entries made before stay.
    bool write_pages();

private:
    const page_format &format_;
    const page_template &template_;
    part_files &parts_;
    host_lists lists_;
    const item_name_index &names_;
};

// What one splitter call works with: the template read once, the call's part files in the
// output directory (a separator appended when it lacks one), the host's item names and the page
// writer over them.
class page_split {
public:
    page_split(const page_format &format, line_reader &template_file, const char *out_dir, host_lists lists,
               rl_list item_list);
    page_split(const page_split &) = delete;
    page_split &operator=(const page_split &) = delete;

    part_files &parts() { return parts_; }
    page_writer &pages() { return pages_; }
    const item_name_index &names() const { return names_; }

    // Every item's page: 1 when all were written, else 0.
    int write_pages() { return pages_.write_pages() ? 1 : 0; }

private:
    page_template template_;
    part_files parts_;
    item_name_index names_;
    page_writer pages_;
};

}  // namespace rptlink

#endif
