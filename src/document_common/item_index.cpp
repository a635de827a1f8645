#include "item_index.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "frame/anchor_names.h"
#include "document_format.h"
#include "frame/heap_text.h"
#include "frame/list_entries.h"
#include "frame/page_template.h"
#include "placeholder_text.h"
#include "row_pattern.h"
#include "vrbsob.h"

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
constexpr std::array<std::string_view, 8> row_tokens{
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
        if (available()) {
            std::array<char, odb_text_capacity> value{};
            const std::string object(item_text);
            if (database_.GetValue(object.c_str(), "Display Name", value.data(), 0)) {
                value.back() = '\0';
                return item_caption(item_text, value.data());
            }
        }
        return item_caption(item_text, nullptr);
    }

private:
    bool available() const { return database_.IsValid() && database_.IsOpen(); }

    std::array<char, odb_text_capacity> name_buffer_{'p', 'r', 'o', 'j'};  // zeros after "proj"
    CvrODB database_;
};

// An int in decimal ("%d") in a small buffer of its own.
class decimal {
public:
    explicit decimal(int value) { *std::to_chars(digits_, digits_ + sizeof digits_ - 1, value).ptr = '\0'; }
    const char *c_str() const { return digits_; }
    std::string_view view() const { return digits_; }

private:
    char digits_[16];
};

// An item's caption, and the item as the list holds it (the list does not change while the
// table is written).
struct captioned_item {
    std::string caption;
    list_entry_view item;
};

// The captions of the first count items, ordered by caption byte by byte; items of one caption
// keep the order of the list (the order the list library's sorted copy gives).
std::vector<captioned_item> sorted_captions(const item_index_inputs &inputs, int count)
{
    std::vector<captioned_item> captions;
    captions.reserve(static_cast<std::size_t>(std::max(count, 0)));
    {
        // The database is opened first, and closed before the captions are sorted.
        display_names names(inputs.odb_id);
        for (int i = 0; i < count; ++i) {
            const list_entry_view item = entry_view_of(inputs.item_list, i);
            const list_entry_view name = entry_view_of(inputs.name_list, i);  // a missing entry is empty
            captions.push_back({names.caption(item.text, name.text), item});
        }
    }
    std::stable_sort(captions.begin(), captions.end(),
                     [](const captioned_item &a, const captioned_item &b) { return a.caption < b.caption; });
    return captions;
}

// The entries of an item-number list, read once: which item numbers it holds (as "%d" writes
// them) and the data word of the first entry of each. A row asks it instead of the list library,
// with the same answers: an entry whose text is not an int as "%d" writes it can never be asked
// for, since every question is such a text.
class linked_numbers {
public:
    explicit linked_numbers(rl_list list)
    {
        const int length = std::max(list2_length(list), 0);
        linked_items::entries entries;
        entries.reserve(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            uint64_t data = 0;
            const char *text = list2_get_item(list, i, &data);
            if (const std::optional<int> number = number_written_as(text ? std::string_view(text) : ""))
                entries.emplace_back(*number, data);
        }
        take(std::move(entries));
    }
    // Items a scan collected: their numbers are ints already.
    explicit linked_numbers(const linked_items::entries &collected) { take(collected); }

    bool holds(int number) const { return std::binary_search(numbers_.begin(), numbers_.end(), number); }

    // The data word of the first entry of a number it holds, as the list library's int.
    int data_of(int number) const
    {
        const auto at = std::lower_bound(numbers_.begin(), numbers_.end(), number);
        return static_cast<int>(data_words_[static_cast<std::size_t>(at - numbers_.begin())]);
    }

private:
    void take(linked_items::entries entries)
    {
        // In number order; of the entries of one number the first in the list comes first.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[number, data] : entries)
            if (numbers_.empty() || numbers_.back() != number) {
                numbers_.push_back(number);
                data_words_.push_back(data);
            }
    }

    // The int that "%d" writes as exactly this text, if there is one.
    static std::optional<int> number_written_as(std::string_view text)
    {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || decimal(value).view() != text)
            return std::nullopt;
        return value;
    }

    std::vector<int> numbers_;
    std::vector<uint64_t> data_words_;
};

// Writes the rows into the table. A row goes in by its cut pattern while the table holds no
// placeholder and the row's values keep the pattern's form; from the first row that does not,
// every placeholder is searched in the whole table, each at its first occurrence.
class row_writer {
public:
    row_writer(std::string table, std::string_view row_piece, const item_index_inputs &inputs)
        : table_(std::move(table)), row_piece_(row_piece), summary_items_(linked_of(inputs, &linked_items::summary_items)),
          bulk_items_(linked_of(inputs, &linked_items::bulk_items)),
          data_sheet_items_(linked_of(inputs, &linked_items::data_sheet_items))
    {
        summary_empty_ = none_linked(inputs, &linked_items::summary_items);
        bulk_empty_ = none_linked(inputs, &linked_items::bulk_items);
        data_empty_ = none_linked(inputs, &linked_items::data_sheet_items);
        std::string row(row_piece);
        row += '\n';
        pattern_ = row_pattern::cut(row, row_tokens);
        if (pattern_ && !pattern_->holds_no_placeholder(table_))
            pattern_.reset();
    }

    void write(int position, std::string_view caption, const list_entry_view &item)
    {
        const int item_number = static_cast<int>(item.data);
        const bool summary = summary_items_.holds(item_number);
        const bool bulk = bulk_items_.holds(item_number);
        const bool data = data_sheet_items_.holds(item_number);
        if (!summary && !bulk && !data)
            return;  // no row, but the position is used up
        anchor_ = anchor_base(item.text);
        const decimal number(position);
        fill_.set(caption_token, caption);
        fill_.set(position_token, number.view());
        link(summary_target_token, summary, summary_empty_, summary_prefix, summary_target_);
        fill_.set(summary_link_token, summary ? "Summary Information" : "");
        link(bulk_target_token, bulk, bulk_empty_, bulk_prefix, bulk_target_);
        fill_.set(bulk_link_token, bulk ? "Detailed Bulks" : "");
        link(data_target_token, data, data_empty_, design_data_prefix, data_target_);
        fill_.set(data_link_token, data ? sheet_caption(data_sheet_items_.data_of(item_number)) : "");
        if (pattern_ && pattern_->fits(fill_))
            pattern_->append(table_, fill_);
        else
            fill_exactly();
    }

    std::string release() { return exact_ ? exact_->release() : std::move(table_); }

    // Makes room for the rows of count items at once, so that the table does not move as it
    // grows; a room that cannot be had is left to the rows' own growth.
    void make_room(int count)
    {
        const std::size_t row = (row_piece_.size() + 1) * 3 / 2;  // the piece with longer values
        const std::size_t rows = static_cast<std::size_t>(std::max(count, 0));
        if (rows == 0 || row > (table_.max_size() - table_.size()) / rows)
            return;
        try {
            table_.reserve(table_.size() + rows * row);
        } catch (const std::bad_alloc &) {
        }
    }

private:
    // The linked items of one kind: those the document collected, or the host-side list of them.
    using kind_of_link = linked_items::entries linked_items::*;
    static rl_list list_of(const item_number_lists &lists, kind_of_link kind)
    {
        return kind == &linked_items::summary_items ? lists.summary_items
               : kind == &linked_items::bulk_items  ? lists.bulk_items
                                                    : lists.data_sheet_items;
    }
    static linked_numbers linked_of(const item_index_inputs &inputs, kind_of_link kind)
    {
        return inputs.collected ? linked_numbers(inputs.collected->*kind) : linked_numbers(list_of(inputs.linked, kind));
    }
    static bool none_linked(const item_index_inputs &inputs, kind_of_link kind)
    {
        return inputs.collected ? (inputs.collected->*kind).empty() : list2_length(list_of(inputs.linked, kind)) == 0;
    }

    // The target is the prefix followed by the item's anchor name.
    void link(row_token token, bool linked, bool none_linked, std::string_view prefix, std::string &target)
    {
        if (linked) {
            target.assign(prefix);
            target += anchor_;
            fill_.set(token, target);
        } else {
            fill_.remove(token, none_linked);
        }
    }

    // The row appended and its placeholders filled in the tokens' order, each at its first
    // occurrence in the whole table.
    void fill_exactly()
    {
        if (!exact_) {
            pattern_.reset();
            exact_.emplace(std::move(table_), row_tokens);
        }
        exact_->append(row_piece_);
        exact_->append("\n");
        for (std::size_t t = 0; t < row_tokens.size(); ++t) {
            if (fill_.removals[t] == row_fill::removal::none)
                exact_->substitute(t, fill_.values[t]);
            else
                exact_->remove_link(t, fill_.removals[t] == row_fill::removal::tag_and_enclosing);
        }
    }

    std::string table_;
    const std::string_view row_piece_;
    std::optional<row_pattern> pattern_;
    std::optional<placeholder_text> exact_;
    const linked_numbers summary_items_, bulk_items_, data_sheet_items_;
    bool summary_empty_ = false;
    bool bulk_empty_ = false;
    bool data_empty_ = false;
    row_fill fill_{row_tokens.size()};
    std::string anchor_, summary_target_, bulk_target_, data_target_;
};

}  // namespace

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
        const std::vector<captioned_item> sorted = sorted_captions(inputs, count);
        row_writer rows(out, row_piece, inputs);
        rows.make_room(count);
        for (std::size_t i = 0; i < sorted.size(); ++i)
            rows.write(static_cast<int>(i), sorted[i].caption, sorted[i].item);
        out = rows.release();
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

std::string write_links_table(const links_table_pieces &pieces, const item_index_inputs &inputs)
{
    std::string table(pieces.start);
    write_item_index(table, pieces.row, inputs);
    table += pieces.end;
    return table;
}

}  // namespace rptlink
