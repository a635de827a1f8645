// The links table of a document: one row per item of the host's item list that received an
// anchor, in the order of the items' captions, each row made from the template's row piece.
// The item report document and the project report's navigation document both write it.
#ifndef RPTLINK_DOCUMENT_COMMON_ITEM_INDEX_H
#define RPTLINK_DOCUMENT_COMMON_ITEM_INDEX_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/siblings.h"

namespace rptlink {

// The items that received an anchor of each kind: entry text = item number in decimal.
struct item_number_lists {
    rl_list summary_items = 0;     // summary block anchors ("_MX_")
    rl_list data_sheet_items = 0;  // design data anchors ("_DD_"); data word = sheet kind 1 to 4
    rl_list bulk_items = 0;        // detailed bulk anchors ("_BK_")
};

// The same items as a document's scan collects them for itself: item number and data word, in
// the order the anchors were written.
struct linked_items {
    using entries = std::vector<std::pair<int, uint64_t>>;
    entries summary_items;
    entries data_sheet_items;
    entries bulk_items;
};

// What the rows are made of besides the row piece.
struct item_index_inputs {
    rl_list item_list = 0;  // entry text = item name, data word = item number
    rl_list name_list = 0;  // one entry per item, handed to the object database
    item_number_lists linked;
    const linked_items *collected = nullptr;  // when given, the linked items instead of `linked`
    unsigned int odb_id = 0;  // the object database that holds the items' display names
};

// The pieces of a links table in a template.
struct links_table_pieces {
    std::string_view start;
    std::string_view row;
    std::string_view end;
};

// Appends the rows to out, which already holds the table's start piece, and fills their
// placeholders, each at its first occurrence in the whole of out (so one left in the start piece
// or in an earlier row is taken first). False when memory ran out: out is then unchanged.
bool write_item_index(std::string &out, std::string_view row_piece, const item_index_inputs &inputs);

// The whole table: the start piece, the rows (none when memory ran out for them), the end piece.
std::string write_links_table(const links_table_pieces &pieces, const item_index_inputs &inputs);

// The caption of an item: its display name from the object database without its first 14
// characters (whole when it has 14 or fewer), or, when the database gives none, the item text from
// its 15th character on.
std::string item_caption(std::string_view item_text, const char *display_name);

}  // namespace rptlink

#endif
