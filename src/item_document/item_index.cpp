/*
 * Builds an HTML links table with one row for each listed item that is a member of at least one of
 * three lists: summary, bulk and data sheet items. A caption is gathered for each item first, from
 * the host's object database where it answers and else from the item's own text. The captions are
 * sorted in a copy of the item list, whose data words lead back to the items in the caller's list.
 * Each row is then the template's row piece, appended to the text and filled placeholder by
 * placeholder.
 */
#include "item_index.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "frame/anchor_names.h"
#include "document_format.h"
#include "frame/heap_text.h"
#include "frame/list_entries.h"
#include "frame/page_template.h"
#include "placeholder_text.h"
#include "vrbsob.h"
#include "working_list.h"

namespace rptlink {

namespace {

// The row placeholders, in the order they are filled.
enum row_token : std::size_t {
    caption_token,
    position_token,
    summary_target_token,
    summary_link_token,
    bulk_target_token,
    bulk_link_token,
    data_target_token,
    data_link_token,
};
// Runs parallel to row_token, so the two must keep the same order: bulk_link_token has the value 5
// and "_BULK_LINK_" stands at index 5.
const std::vector<std::string_view> row_tokens{
    "_LEAF1_", "_ITEM_NUM_", "_TARGET_MAXI_", "_MAXI_BLOCK_LINK_",
    "_TARGET_BULK_", "_BULK_LINK_", "_TARGET_DATA_", "_ITEM_PAGE_LINK_",
};

constexpr std::size_t caption_cut = 14;
constexpr std::size_t odb_text_capacity = 512;

// The host's object database for one table: constructed with the name buffer, opened when it
// is valid, closed and destroyed when the table is done.
class display_names {
public:
    explicit display_names(unsigned int odb_id) : database_(odb_id, name_buffer_.data(), 0)
    {
        // The result of Open is not looked at here; available() asks the database again before
        // each use, so a failed open leads to captions made from the item text.
        if (database_.IsValid())
            database_.Open(1);
    }
    ~display_names()
    {
        if (available())
            database_.Close(0);
    }
    display_names(const display_names &) = delete;
    display_names &operator=(const display_names &) = delete;

    // The caption of one item; the name buffer first gets the item's entry of the name list.
    std::string caption(std::string_view item_text, std::string_view name)
    {
        copy_to_caller_buffer(name_buffer_.data(), name_buffer_.size(), name);
        std::array<char, odb_text_capacity> value{};
        const std::string object(item_text);
        if (available() && database_.GetValue(object.c_str(), "Display Name", value.data(), 0)) {
            // Ends the text within the array even if the value filled all 512 bytes, since
            // item_caption reads up to the first zero.
            value.back() = '\0';
            return item_caption(item_text, value.data());
        }
        return item_caption(item_text, nullptr);
    }

private:
    bool available() const { return database_.IsValid() && database_.IsOpen(); }

    // Must stay declared before database_: members are built in this order, and the database's
    // constructor is handed this buffer's address. Destruction runs the other way, so the buffer
    // also outlives the database.
    std::array<char, odb_text_capacity> name_buffer_{'p', 'r', 'o', 'j'};  // zeros after "proj"
    CvrODB database_;
};

// A copy of the item list whose entry i holds the caption of item i and the data word i,
// ordered by caption.
working_list sorted_captions(const item_index_inputs &inputs, int count)
{
    // Optional so that the list can be filled inside the inner block, while the database is open,
    // and still exist after that block has closed it.
    std::optional<working_list> captions;
    {
        // The database is opened first, and closed before the captions are sorted.
        display_names names(inputs.odb_id);
        captions.emplace(list2_copy(inputs.item_list));
        for (int i = 0; i < count; ++i) {
            const list_entry item = entry_of(captions->get(), i);
            const list_entry name = entry_of(inputs.name_list, i);  // a missing entry is empty
            const std::string caption = names.caption(item.text, name.text);
            // The data word i is the item's place in the caller's list, which the sorted entry
            // still carries once its own place has changed.
            list2_replace_data_location(captions->get(), i, caption.c_str(), static_cast<uint64_t>(i));
        }
    }
    return working_list(list2_copy_sorted(captions->get()));
}

bool is_member(rl_list list, const std::string &number) { return list2_member(list, number.c_str()) != 0; }

class row_writer {
public:
    row_writer(placeholder_text &table, const item_number_lists &linked) : table_(table), linked_(linked)
    {
        // Taken once, as the lists stay the same for the whole table; link() passes these on to
        // tell "this item is not in the list" from "the list has no items at all".
        summary_empty_ = list2_length(linked.summary_items) == 0;
        bulk_empty_ = list2_length(linked.bulk_items) == 0;
        data_empty_ = list2_length(linked.data_sheet_items) == 0;
    }

    void write(std::string_view row_piece, int position, const std::string &caption, const list_entry &item)
    {
        const std::string number = std::to_string(static_cast<int>(item.data));
        const bool summary = is_member(linked_.summary_items, number);
        const bool bulk = is_member(linked_.bulk_items, number);
        const bool data = is_member(linked_.data_sheet_items, number);
        // The position is the caller's loop index, so skipped items leave gaps: if the second of
        // three sorted items is in no list, the rows show 0 and 2.
        if (!summary && !bulk && !data)
            return;  // no row, but the position is used up
        const std::string anchor = anchor_base(item.text);
        table_.append(row_piece);
        table_.append("\n");
        table_.substitute(caption_token, caption);
        table_.substitute(position_token, std::to_string(position));
        link(summary_target_token, summary, summary_empty_, std::string(summary_prefix) + anchor);
        table_.substitute(summary_link_token, summary ? "Summary Information" : "");
        link(bulk_target_token, bulk, bulk_empty_, std::string(bulk_prefix) + anchor);
        table_.substitute(bulk_link_token, bulk ? "Detailed Bulks" : "");
        link(data_target_token, data, data_empty_, std::string(design_data_prefix) + anchor);
        table_.substitute(data_link_token,
                          data ? sheet_caption(list2_get_data(linked_.data_sheet_items, number.c_str())) : "");
    }

private:
    void link(row_token token, bool linked, bool none_linked, const std::string &target)
    {
        if (linked)
            table_.substitute(token, target);
        else
            table_.remove_link(token, none_linked);
    }

    placeholder_text &table_;
    const item_number_lists &linked_;
    bool summary_empty_ = false;
    bool bulk_empty_ = false;
    bool data_empty_ = false;
};

}  // namespace

// The two sources treat short text differently. A display name of 20 characters loses its first
// 14, but one of 14 or fewer is kept whole, and an empty one gives an empty caption without
// falling back to the item text. An item text of 14 or fewer characters gives an empty caption.
std::string item_caption(std::string_view item_text, const char *display_name)
{
    if (display_name) {
        std::string_view caption(display_name);
        return std::string(caption.size() > caption_cut ? caption.substr(caption_cut) : caption);
    }
    // The item text has its 14-character prefix already behind its 15th character.
    return std::string(item_text.size() > caption_cut ? item_text.substr(caption_cut) : std::string_view());
}

bool write_item_index(std::string &out, std::string_view row_piece, const item_index_inputs &inputs)
{
    try {
        const int count = list2_length(inputs.item_list);
        placeholder_text table(out, row_tokens);
        const working_list sorted = sorted_captions(inputs, count);
        row_writer rows(table, inputs.linked);
        for (int i = 0; i < count; ++i) {
            const list_entry caption = entry_of(sorted.get(), i);
            // Goes from sorted order back to the caller's: for items captioned "B", "A", the
            // sorted entry 0 is "A" with the data word 1, so item 1 is written at position 0.
            const list_entry item = entry_of(inputs.item_list, static_cast<int>(caption.data));
            rows.write(row_piece, i, caption.text, item);
        }
        out = table.release();
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

std::string write_links_table(const links_table_pieces &pieces, const item_index_inputs &inputs)
{
    // The text starts out as the start piece, so the rows are added behind it and the end piece
    // closes the table.
    std::string table(pieces.start);
    write_item_index(table, pieces.row, inputs);
    table += pieces.end;
    return table;
}

}  // namespace rptlink
