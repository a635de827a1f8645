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

// Where an item's caption stands: in the item's text, or in the captions the database gave.
struct caption_place {
    bool from_database;
    std::size_t at;
    std::size_t length;
};

// The caption as a part of the display name or of the item text (see item_caption).
std::string_view item_caption_of(std::string_view item_text, const char *display_name)
{
    if (display_name) {
        const std::string_view caption(display_name);
        return caption.size() > caption_cut ? caption.substr(caption_cut) : caption;
    }
    // The item text has its 14-character prefix already behind its 15th character.
    return item_text.substr(std::min(item_text.size(), caption_cut));
}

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

    // The caption of one item, as the place of its text (in the item's text or, appended there,
    // in the captions the database gave); the name buffer first gets the item's entry of the
    // name list.
    caption_place caption(std::string_view item_text, std::string_view name, std::string &database_captions)
    {
        copy_to_caller_buffer(name_buffer_.data(), name_buffer_.size(), name);
        if (available()) {
            object_.assign(item_text);
            value_.fill('\0');
            if (database_.GetValue(object_.c_str(), "Display Name", value_.data(), 0)) {
                value_.back() = '\0';
                const std::string_view caption = item_caption_of(item_text, value_.data());
                const std::size_t at = database_captions.size();
                database_captions.append(caption);
                return {true, at, caption.size()};
            }
        }
        const std::string_view caption = item_caption_of(item_text, nullptr);
        return {false, static_cast<std::size_t>(caption.data() - item_text.data()), caption.size()};
    }

private:
    bool available() const { return database_.IsValid() && database_.IsOpen(); }

    std::array<char, odb_text_capacity> name_buffer_{'p', 'r', 'o', 'j'};  // zeros after "proj"
    CvrODB database_;
    std::string object_;                         // the item's text as the database is asked for it
    std::array<char, odb_text_capacity> value_;  // the database's answer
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

// An item as the list holds it, and its caption (the list does not change while the table is
// written).
struct captioned_item {
    list_entry_view item;
    std::string_view caption;
    bool caption_from_database = false;  // the caption is one the database gave
};

// An item's caption as the sort sees it: its first 16 bytes as two numbers (big-endian, zeros
// after a shorter caption) and its length up to 17, which decide every comparison between
// captions of up to 16 bytes; longer ones of equal first bytes compare their rest. Equal captions
// compare the items' places in the list.
struct caption_key {
    static constexpr std::size_t bytes = 16;

    caption_key(std::string_view caption, uint32_t position_in_list)
        : first(number_of(caption, 0)), second(number_of(caption, 8)),
          length(static_cast<uint32_t>(std::min(caption.size(), bytes + 1))), position(position_in_list)
    {
    }

    uint64_t first;
    uint64_t second;
    uint32_t length;
    uint32_t position;

private:
    static uint64_t number_of(std::string_view caption, std::size_t from)
    {
        uint64_t number = 0;
        for (std::size_t i = from; i < from + 8; ++i)
            number = number << 8 | (i < caption.size() ? static_cast<unsigned char>(caption[i]) : 0u);
        return number;
    }
};

// The items of the list with their captions, and the order of the captions: byte by byte, items
// of one caption in the order of the list (the order the list library's sorted copy gives).
struct sorted_items {
    std::vector<captioned_item> items;  // in the list's order
    std::vector<caption_key> order;     // the items' places in the list, in the captions' order
    std::string database_captions;      // the captions the database gave, one after the other
};

// The first count items of the list with their captions, sorted.
sorted_items sorted_captions(const item_index_inputs &inputs, int count)
{
    sorted_items sorted;
    std::vector<captioned_item> &items = sorted.items;
    items.reserve(static_cast<std::size_t>(std::max(count, 0)));
    std::string &database_captions = sorted.database_captions;
    std::vector<caption_place> database_places;  // of the captions from the database, in the list's order
    {
        // The database is opened first, and closed before the captions are sorted.
        display_names names(inputs.odb_id);
        for (int i = 0; i < count; ++i) {
            const list_entry_view item = entry_view_of(inputs.item_list, i);
            const list_entry_view name = entry_view_of(inputs.name_list, i);  // a missing entry is empty
            const caption_place place = names.caption(item.text, name.text, database_captions);
            if (place.from_database)
                database_places.push_back(place);
            items.push_back({item, place.from_database ? std::string_view() : item.text.substr(place.at, place.length),
                             place.from_database});
        }
    }
    auto database_place = database_places.begin();
    std::vector<caption_key> &order = sorted.order;
    order.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        captioned_item &item = items[i];
        if (item.caption_from_database) {
            item.caption = std::string_view(database_captions).substr(database_place->at, database_place->length);
            ++database_place;
        }
        order.emplace_back(item.caption, static_cast<uint32_t>(i));
    }
    std::sort(order.begin(), order.end(), [&items](const caption_key &a, const caption_key &b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second != b.second)
            return a.second < b.second;
        if (a.length != b.length)
            return a.length < b.length;
        if (a.length > caption_key::bytes) {
            const int rest = items[a.position].caption.substr(caption_key::bytes).compare(
                items[b.position].caption.substr(caption_key::bytes));
            if (rest != 0)
                return rest < 0;
        }
        return a.position < b.position;
    });
    return sorted;
}

// The kinds of link the items have: the item-number lists (or the items a scan collected) read
// once into an open-addressing table of item numbers, so that a row asks it in constant time
// instead of the list library, with the same answers. A list entry whose text is not an int as
// "%d" writes it can never be asked for, since every question is such a text.
class linked_numbers {
public:
    enum kind : unsigned char { summary = 1, bulk = 2, data_sheet = 4 };

    // Room for about this many item numbers from the start.
    explicit linked_numbers(int expected) { make_slots(2 * static_cast<std::size_t>(std::max(expected, 0)) + 2); }

    // What the table knows of one item number: its kinds (0: none), and the data word of the
    // first design data entry of it, as the list library's int.
    struct links {
        unsigned char kinds = 0;
        int data_word = 0;
    };

    // The entries of one kind from the host-side list of them.
    void add_list(rl_list list, kind which)
    {
        const int length = std::max(list2_length(list), 0);
        for (int i = 0; i < length; ++i) {
            uint64_t data = 0;
            const char *text = list2_get_item(list, i, &data);
            if (const std::optional<int> number = number_written_as(text ? std::string_view(text) : ""))
                add(*number, which, data);
        }
    }
    // The items of one kind a scan collected: their numbers are ints already.
    void add_collected(const linked_items::entries &collected, kind which)
    {
        for (const auto &[number, data] : collected)
            add(number, which, data);
    }

    links of(int number) const
    {
        const slot &found = slots_[slot_of(number)];
        return found.kinds ? links{found.kinds, found.data_word} : links{};
    }

private:
    struct slot {
        int number = 0;
        int data_word = 0;
        unsigned char kinds = 0;  // 0: an empty slot
    };

    void add(int number, kind which, uint64_t data)
    {
        if (2 * (used_ + 1) > slots_.size())
            grow();
        slot &found = slots_[slot_of(number)];
        if (!found.kinds) {
            found.number = number;
            ++used_;
        }
        // Of the entries of one number the first in the list gives the data word.
        if (which == data_sheet && !(found.kinds & data_sheet))
            found.data_word = static_cast<int>(data);
        found.kinds |= which;
    }

    // A table of a power of two slots, at least `least` and 16; the numbers added so far move in.
    void make_slots(std::size_t least)
    {
        std::size_t size = 16;
        while (size < least)
            size *= 2;
        std::vector<slot> old(size);
        old.swap(slots_);
        for (const slot &s : old)
            if (s.kinds)
                slots_[slot_of(s.number)] = s;
    }
    void grow() { make_slots(2 * slots_.size()); }

    std::size_t slot_of(int number) const
    {
        const std::size_t mask = slots_.size() - 1;
        // The numbers' low bits spread well after a multiplication by an odd constant.
        const uint64_t word = static_cast<uint64_t>(static_cast<int64_t>(number));
        for (std::size_t at = static_cast<std::size_t>((word * 0x9E3779B97F4A7C15ull) >> 32) & mask;;
             at = (at + 1) & mask)
            if (!slots_[at].kinds || slots_[at].number == number)
                return at;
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

    std::vector<slot> slots_;
    std::size_t used_ = 0;
};

// Writes the rows into the table. A row goes in by its cut pattern while the table holds no
// placeholder and the row's values keep the pattern's form; from the first row that does not,
// every placeholder is searched in the whole table, each at its first occurrence.
class row_writer {
public:
    // count: the number of items, which the linked items seldom outnumber.
    row_writer(std::string table, std::string_view row_piece, const item_index_inputs &inputs, int count)
        : table_(std::move(table)), row_piece_(row_piece), linked_(linked_of(inputs, count))
    {
        summary_empty_ = none_linked(inputs, &linked_items::summary_items);
        bulk_empty_ = none_linked(inputs, &linked_items::bulk_items);
        data_empty_ = none_linked(inputs, &linked_items::data_sheet_items);
        std::string row(row_piece);
        row += '\n';
        pattern_ = row_pattern::cut(row, row_tokens);
        if (pattern_ && !pattern_->holds_no_placeholder(table_))
            pattern_.reset();
        if (pattern_)
            for (target_kind *kind : {&summary_, &bulk_, &data_}) {
                kind->prefix_fits = pattern_->fits_value(kind->prefix);
                kind->joint = pattern_->joint_after(kind->prefix);
            }
    }

    // Writes the rows of the items in the captions' order.
    void write_rows(const sorted_items &sorted)
    {
        std::string anchors;
        const std::vector<linked_row> rows = linked_rows(sorted, anchors);
        for (const linked_row &row : rows)
            write(row, std::string_view(anchors).substr(row.anchor_at, row.anchor_length));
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
    // The linked items of every kind: those the document collected, or the host-side lists of
    // them, read in the order summary, bulk, design data.
    using kind_of_link = linked_items::entries linked_items::*;
    static rl_list list_of(const item_number_lists &lists, kind_of_link kind)
    {
        return kind == &linked_items::summary_items ? lists.summary_items
               : kind == &linked_items::bulk_items  ? lists.bulk_items
                                                    : lists.data_sheet_items;
    }
    static linked_numbers linked_of(const item_index_inputs &inputs, int count)
    {
        linked_numbers linked(count);
        const std::array<std::pair<kind_of_link, linked_numbers::kind>, 3> kinds{{
            {&linked_items::summary_items, linked_numbers::summary},
            {&linked_items::bulk_items, linked_numbers::bulk},
            {&linked_items::data_sheet_items, linked_numbers::data_sheet},
        }};
        for (const auto &[member, kind] : kinds) {
            if (inputs.collected)
                linked.add_collected(inputs.collected->*member, kind);
            else
                linked.add_list(list_of(inputs.linked, member), kind);
        }
        return linked;
    }
    static bool none_linked(const item_index_inputs &inputs, kind_of_link kind)
    {
        return inputs.collected ? (inputs.collected->*kind).empty() : list2_length(list_of(inputs.linked, kind)) == 0;
    }

    // An item that gets a row: its place in the captions' order, its caption and links, and
    // where its anchor name stands in the anchors of the rows.
    struct linked_row {
        int position;
        std::string_view caption;
        linked_numbers::links links;
        std::size_t anchor_at;
        std::size_t anchor_length;
    };

    // The items that get a row, in the captions' order, with their anchor names made one after
    // the other into anchors: all the look-ups that jump through memory in one pass of their own.
    std::vector<linked_row> linked_rows(const sorted_items &sorted, std::string &anchors) const
    {
        std::vector<linked_row> rows;
        rows.reserve(sorted.order.size());
        for (std::size_t i = 0; i < sorted.order.size(); ++i) {
            const captioned_item &item = sorted.items[sorted.order[i].position];
            const linked_numbers::links links = linked_.of(static_cast<int>(item.item.data));
            if (!links.kinds)
                continue;  // no row, but the position is used up
            const std::size_t at = anchors.size();
            append_anchor_base(anchors, item.item.text);
            rows.push_back({static_cast<int>(i), item.caption, links, at, anchors.size() - at});
        }
        return rows;
    }

    void write(const linked_row &row, std::string_view anchor)
    {
        const bool summary = row.links.kinds & linked_numbers::summary;
        const bool bulk = row.links.kinds & linked_numbers::bulk;
        const bool data = row.links.kinds & linked_numbers::data_sheet;
        const decimal number(row.position);
        // The targets share the anchor: tested once, and where each prefix meets it.
        const bool anchor_fits = pattern_ && pattern_->fits_value(anchor);
        fill_.set(caption_token, row.caption);
        fill_.set(position_token, number.view());
        link(summary_target_token, summary, summary_empty_, summary_, anchor, anchor_fits);
        fill_.set(summary_link_token, summary ? "Summary Information" : "");
        link(bulk_target_token, bulk, bulk_empty_, bulk_, anchor, anchor_fits);
        fill_.set(bulk_link_token, bulk ? "Detailed Bulks" : "");
        link(data_target_token, data, data_empty_, data_, anchor, anchor_fits);
        fill_.set(data_link_token, data ? sheet_caption(row.links.data_word) : "");
        if (pattern_ && pattern_->fits(fill_))
            pattern_->append(table_, fill_);
        else
            fill_exactly();
    }

    // The targets of one kind of link: the prefix followed by the item's anchor name.
    struct target_kind {
        explicit target_kind(std::string_view anchor_prefix) : prefix(anchor_prefix) {}
        std::string_view prefix;
        bool prefix_fits = false;
        row_pattern::joint joint;  // the placeholders the prefix begins
        std::string target;
    };

    void link(row_token token, bool linked, bool none_linked, target_kind &kind, std::string_view anchor,
              bool anchor_fits)
    {
        if (linked) {
            kind.target.assign(kind.prefix);
            kind.target += anchor;
            fill_.set(token, kind.target, anchor_fits && kind.prefix_fits && !kind.joint.completed_by(anchor));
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
    const linked_numbers linked_;
    bool summary_empty_ = false;
    bool bulk_empty_ = false;
    bool data_empty_ = false;
    row_fill fill_{row_tokens.size()};
    target_kind summary_{summary_prefix}, bulk_{bulk_prefix}, data_{design_data_prefix};
};

}  // namespace

std::string item_caption(std::string_view item_text, const char *display_name)
{
    return std::string(item_caption_of(item_text, display_name));
}

bool write_item_index(std::string &out, std::string_view row_piece, const item_index_inputs &inputs)
{
    try {
        const int count = list2_length(inputs.item_list);
        const sorted_items sorted = sorted_captions(inputs, count);
        row_writer rows(out, row_piece, inputs, count);
        rows.make_room(count);
        rows.write_rows(sorted);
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
