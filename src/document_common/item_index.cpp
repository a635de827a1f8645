#include "item_index.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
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
constexpr std::string_view summary_link_text = "Summary Information";
constexpr std::string_view bulk_link_text = "Detailed Bulks";
constexpr std::size_t odb_text_capacity = 512;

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

    // Appends the caption of one item to texts; the name buffer first gets the item's entry of
    // the name list.
    void append_caption(std::string_view item_text, std::string_view name, std::string &texts)
    {
        copy_to_caller_buffer(name_buffer_.data(), name_buffer_.size(), name);
        if (available()) {
            object_.assign(item_text);
            value_.fill('\0');
            if (database_.GetValue(object_.c_str(), "Display Name", value_.data(), 0)) {
                value_.back() = '\0';
                texts.append(item_caption_of(item_text, value_.data()));
                return;
            }
        }
        texts.append(item_caption_of(item_text, nullptr));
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
    explicit decimal(int value) : end_(std::to_chars(digits_, digits_ + sizeof digits_ - 1, value).ptr) { *end_ = '\0'; }
    const char *c_str() const { return digits_; }
    std::string_view view() const { return {digits_, static_cast<std::size_t>(end_ - digits_)}; }

    // The characters "%d" writes.
    static constexpr std::string_view characters = "-0123456789";

private:
    char digits_[16];
    char *end_;
};

// The kinds of link the items have: the item-number lists (or the items a scan collected) read
// once into a table of item numbers, so that a row asks it in constant time instead of the list
// library, with the same answers. Only the items' own numbers are ever asked for: where they lie
// close together (as numbers counted up do) the table is an array over their range, which leaves
// out every other number; else an open-addressing table of all numbers. A list entry whose text
// is not an int as "%d" writes it can never be asked for, since every question is such a text.
class linked_numbers {
public:
    enum kind : unsigned char { summary = 1, bulk = 2, data_sheet = 4 };

    // For the items' numbers from lowest to highest, count of them.
    linked_numbers(int lowest, int highest, int count) : lowest_(lowest)
    {
        const std::size_t items = static_cast<std::size_t>(std::max(count, 0));
        const uint64_t range = count > 0 ? static_cast<uint64_t>(int64_t{highest} - lowest) + 1 : 0;
        if (range <= 2 * items + 64)
            range_.resize(static_cast<std::size_t>(range));
        else
            make_slots(2 * items + 2);
    }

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

    // The links of one of the items' numbers.
    links of(int number) const
    {
        if (slots_.empty()) {
            const uint64_t at = static_cast<uint64_t>(int64_t{number} - lowest_);
            return at < range_.size() ? range_[static_cast<std::size_t>(at)] : links{};
        }
        return slots_[slot_of(number)].links_of;
    }

private:
    struct slot {
        int number = 0;
        links links_of;  // no kinds: an empty slot
    };

    void add(int number, kind which, uint64_t data)
    {
        if (slots_.empty()) {
            const uint64_t at = static_cast<uint64_t>(int64_t{number} - lowest_);
            if (at < range_.size())
                note(range_[static_cast<std::size_t>(at)], which, data);
            return;  // no item has this number
        }
        if (2 * (used_ + 1) > slots_.size())
            grow();
        slot &found = slots_[slot_of(number)];
        if (!found.links_of.kinds) {
            found.number = number;
            ++used_;
        }
        note(found.links_of, which, data);
    }

    // Of the entries of one number the first in the list gives the data word.
    static void note(links &known, kind which, uint64_t data)
    {
        if (which == data_sheet && !(known.kinds & data_sheet))
            known.data_word = static_cast<int>(data);
        known.kinds |= which;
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
            if (s.links_of.kinds)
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
            if (!slots_[at].links_of.kinds || slots_[at].number == number)
                return at;
    }

    // The int that "%d" writes as exactly this text, if there is one.
    static std::optional<int> number_written_as(std::string_view text)
    {
        // "%d" writes no sign but "-", no leading zero and no "-0".
        const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
        if (digits.empty() || (digits.front() == '0' && text.size() > 1))
            return std::nullopt;
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }

    const int lowest_;
    std::vector<links> range_;  // the array over the items' numbers
    std::vector<slot> slots_;   // or the open-addressing table
    std::size_t used_ = 0;
};

// An item of the list: its number, and its caption and anchor name one after the other in the
// texts of all items (which the list's own texts, spread over memory, are read once for).
struct captioned_item {
    int number;
    std::size_t caption_at;
    std::size_t caption_length;
    std::size_t anchor_length;
    linked_numbers::links links;  // once the linked items are read

    std::string_view caption(std::string_view texts) const { return texts.substr(caption_at, caption_length); }
    std::string_view anchor(std::string_view texts) const
    {
        return texts.substr(caption_at + caption_length, anchor_length);
    }
};

// An item's caption as the sort sees it from a byte on: the next 8 bytes as a number
// (big-endian, zeros after a shorter caption), then the length left up to 9 and the item's place
// in the list as another. The two decide every comparison but between two captions that go on
// after equal bytes, which compare again from the next bytes on.
struct caption_key {
    static constexpr std::size_t bytes = 8;

    caption_key(std::string_view caption, std::size_t from, uint32_t position_in_list)
        : first(number_of(caption, from)),
          then(uint64_t{std::min(caption.size() - std::min(caption.size(), from), bytes + 1)} << 32 | position_in_list)
    {
    }

    uint32_t position() const { return static_cast<uint32_t>(then); }
    // The caption goes on after the bytes the key holds.
    bool goes_on() const { return (then >> 32) > bytes; }
    bool operator<(const caption_key &other) const
    {
        return first != other.first ? first < other.first : then < other.then;
    }

    uint64_t first;
    uint64_t then;

private:
    static uint64_t number_of(std::string_view caption, std::size_t from)
    {
        uint64_t number = 0;
        for (std::size_t i = from; i < from + bytes; ++i)
            number = number << 8 | (i < caption.size() ? static_cast<unsigned char>(caption[i]) : 0u);
        return number;
    }
};

using caption_keys = std::vector<caption_key>;

// Keys ordered by their numbers (without the places) a byte at a time from the last, each pass
// keeping the order of equal bytes, so that keys in the order of their places end in the keys'
// order; scratch holds as many keys. A pass whose byte is the same in every key is left out.
void radix_sort(caption_keys::iterator begin, caption_keys::iterator end, caption_keys::iterator scratch)
{
    constexpr std::size_t passes = caption_key::bytes + 1;  // the length's byte, then the bytes of the number
    const auto digit = [](const caption_key &key, std::size_t pass) {
        return static_cast<std::size_t>((pass == 0 ? key.then >> 32 : key.first >> (8 * (pass - 1))) & 0xFF);
    };
    std::array<std::array<uint32_t, 256>, passes> counts{};
    for (auto key = begin; key != end; ++key)
        for (std::size_t pass = 0; pass < passes; ++pass)
            ++counts[pass][digit(*key, pass)];
    const auto size = static_cast<uint32_t>(end - begin);
    auto from = begin, to = scratch;
    for (std::size_t pass = 0; pass < passes; ++pass) {
        std::array<uint32_t, 256> &count = counts[pass];
        if (std::find(count.begin(), count.end(), size) != count.end())
            continue;
        uint32_t at = 0;
        for (uint32_t &c : count)
            at += std::exchange(c, at);
        for (auto key = from; key != from + size; ++key)
            to[count[digit(*key, pass)]++] = *key;
        std::swap(from, to);
    }
    if (from != begin)
        std::copy(from, from + size, begin);
}

// The items of the list with their captions, and the order of the captions: byte by byte, items
// of one caption in the order of the list (the order the list library's sorted copy gives).
struct sorted_items {
    std::vector<captioned_item> items;  // in the list's order
    std::vector<caption_key> order;     // the items' places in the list, in the captions' order
    std::string texts;                  // the items' captions and anchor names
};

// Sorts keys made from byte `from` on, which stand in the order of their places; keys of equal
// bytes whose captions go on are made again from the next bytes and sorted among themselves.
void sort_keys(const sorted_items &sorted, caption_keys::iterator begin, caption_keys::iterator end, std::size_t from,
               caption_keys::iterator scratch)
{
    constexpr std::ptrdiff_t radix_least = 1024;  // fewer keys are sorted by comparison
    constexpr std::size_t deepest = 64;            // keys are made again down to this byte
    if (end - begin < radix_least)
        std::sort(begin, end);
    else
        radix_sort(begin, end, scratch);
    for (auto run = begin; run != end;) {
        auto run_end = run + 1;
        if (run->goes_on()) {
            while (run_end != end && run_end->first == run->first && run_end->goes_on())
                ++run_end;
            const std::size_t next = from + caption_key::bytes;
            if (run_end - run > 1 && next < deepest) {
                for (auto key = run; key != run_end; ++key)
                    *key = caption_key(sorted.items[key->position()].caption(sorted.texts), next, key->position());
                sort_keys(sorted, run, run_end, next, scratch);
            } else if (run_end - run > 1) {
                // Captions this long with this much in common compare whole from here on.
                std::sort(run, run_end, [&sorted, next](const caption_key &a, const caption_key &b) {
                    const int rest = sorted.items[a.position()].caption(sorted.texts).substr(next).compare(
                        sorted.items[b.position()].caption(sorted.texts).substr(next));
                    return rest != 0 ? rest < 0 : a.position() < b.position();
                });
            }
        }
        run = run_end;
    }
}

// The room first given to an item's caption and anchor name: enough for an item text of about
// 30 characters (longer ones take the room of shorter ones, or the texts grow).
constexpr std::size_t texts_per_item = 48;

// The first count items of the list with their captions, sorted.
sorted_items sorted_captions(const item_index_inputs &inputs, int count)
{
    sorted_items sorted;
    std::vector<captioned_item> &items = sorted.items;
    items.reserve(static_cast<std::size_t>(std::max(count, 0)));
    std::string &texts = sorted.texts;
    texts.reserve(items.capacity() * texts_per_item);
    {
        // The database is opened first, and closed before the captions are sorted.
        display_names names(inputs.odb_id);
        for (int i = 0; i < count; ++i) {
            const list_entry_view item = entry_view_of(inputs.item_list, i);
            const list_entry_view name = entry_view_of(inputs.name_list, i);  // a missing entry is empty
            const std::size_t caption_at = texts.size();
            names.append_caption(item.text, name.text, texts);
            const std::size_t anchor_at = texts.size();
            append_anchor_base(texts, item.text);
            items.push_back({static_cast<int>(item.data), caption_at, anchor_at - caption_at, texts.size() - anchor_at, {}});
        }
    }
    sorted.order.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        sorted.order.emplace_back(items[i].caption(texts), 0, static_cast<uint32_t>(i));
    caption_keys scratch(sorted.order.size(), caption_key({}, 0, 0));
    sort_keys(sorted, sorted.order.begin(), sorted.order.end(), 0, scratch.begin());
    return sorted;
}

// The linked items of one kind: those the document collected, or the host-side list of them.
using kind_of_link = linked_items::entries linked_items::*;
rl_list list_of(const item_number_lists &lists, kind_of_link kind)
{
    return kind == &linked_items::summary_items ? lists.summary_items
           : kind == &linked_items::bulk_items  ? lists.bulk_items
                                                : lists.data_sheet_items;
}

// The linked items of every kind, read in the order summary, bulk, design data, for the items.
linked_numbers linked_of(const item_index_inputs &inputs, const std::vector<captioned_item> &items)
{
    const auto [lowest, highest] = std::minmax_element(items.begin(), items.end(),
        [](const captioned_item &a, const captioned_item &b) { return a.number < b.number; });
    linked_numbers linked(items.empty() ? 0 : lowest->number, items.empty() ? 0 : highest->number,
                          static_cast<int>(items.size()));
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

// Notes the links of every item, looked up in the list's order.
void note_links(sorted_items &sorted, const linked_numbers &linked)
{
    for (captioned_item &item : sorted.items)
        item.links = linked.of(item.number);
}

// Makes room for the rows of count items at once, so that the table does not move as it grows
// (a room that cannot be had is left to the rows' own growth); gives the length the rows are
// expected to bring the table to, each about as long as the piece.
std::size_t make_room(std::string &table, std::size_t row_piece_size, int count)
{
    const std::size_t row = (row_piece_size + 1) * 3 / 2;  // the piece with longer values
    const std::size_t rows = static_cast<std::size_t>(std::max(count, 0));
    if (rows == 0 || row > (table.max_size() - table.size()) / rows)
        return table.size();
    try {
        table.reserve(table.size() + rows * row);
    } catch (const std::bad_alloc &) {
    }
    return table.size() + rows * (row_piece_size + 1);
}

// The room of a text made ready by a thread of its own while the caller does other work: the
// thread fills the text once up to the length it is expected to reach (within its capacity), so
// that the system hands out that memory then and not under the rows' writes, and the text is
// back to its length once the room is done with (the thread joined). Nothing may use the text
// meanwhile. A room under a megabyte, or a thread that cannot be had, is left as it is.
class prepared_room {
public:
    prepared_room(std::string &text, std::size_t expected) : text_(text), length_(text.size())
    {
        const std::size_t room = std::min(expected, text.capacity());
        if (room < length_ || room - length_ < (std::size_t{1} << 20))
            return;
        try {
            thread_ = std::thread([&text, room] { text.resize(room); });  // within its capacity: no allocation
        } catch (const std::exception &) {
        }
    }
    ~prepared_room()
    {
        if (thread_.joinable())
            thread_.join();
        text_.resize(length_);
    }
    prepared_room(const prepared_room &) = delete;
    prepared_room &operator=(const prepared_room &) = delete;

private:
    std::string &text_;
    const std::size_t length_;
    std::thread thread_;
};

// Writes the rows into the table. A row goes in by its cut pattern while the table holds no
// placeholder and the row's values keep the pattern's form; from the first row that does not,
// every placeholder is searched in the whole table, each at its first occurrence.
class row_writer {
public:
    row_writer(std::string table, std::string_view row_piece, const item_index_inputs &inputs)
        : table_(std::move(table)), row_piece_(row_piece)
    {
        summary_empty_ = none_linked(inputs, &linked_items::summary_items);
        bulk_empty_ = none_linked(inputs, &linked_items::bulk_items);
        data_empty_ = none_linked(inputs, &linked_items::data_sheet_items);
        std::string row(row_piece);
        row += '\n';
        pattern_ = row_pattern::cut(row, row_tokens);
        if (pattern_ && !pattern_->holds_no_placeholder(table_))
            pattern_.reset();
        if (pattern_) {
            for (target_kind *kind : {&summary_, &bulk_, &data_}) {
                kind->prefix_fits = pattern_->fits_value(kind->prefix);
                kind->joint = pattern_->joint_after(kind->prefix);
            }
            numbers_fit_ = pattern_->fits_every_value_of(decimal::characters);
            for (const std::string_view text : {summary_link_text, bulk_link_text, std::string_view()})
                link_texts_fit_ = link_texts_fit_ && pattern_->fits_value(text);
        }
    }

    // Writes the rows of the items in the captions' order.
    void write_rows(const sorted_items &sorted)
    {
        for (std::size_t i = 0; i < sorted.order.size(); ++i) {
            const captioned_item &item = sorted.items[sorted.order[i].position()];
            if (item.links.kinds)
                write(static_cast<int>(i), item.caption(sorted.texts), item.anchor(sorted.texts), item.links);
            // else no row, but the position is used up
        }
    }

    std::string release() { return exact_ ? exact_->release() : std::move(table_); }

private:
    static bool none_linked(const item_index_inputs &inputs, kind_of_link kind)
    {
        return inputs.collected ? (inputs.collected->*kind).empty() : list2_length(list_of(inputs.linked, kind)) == 0;
    }

    void write(int position, std::string_view caption, std::string_view anchor, linked_numbers::links links)
    {
        const bool summary = links.kinds & linked_numbers::summary;
        const bool bulk = links.kinds & linked_numbers::bulk;
        const bool data = links.kinds & linked_numbers::data_sheet;
        const decimal number(position);
        // The targets share the anchor: tested once, and where each prefix meets it.
        const bool anchor_fits = pattern_ && pattern_->fits_value(anchor);
        fill_.set(caption_token, caption);
        fill_.set(position_token, number.view(), known(numbers_fit_));
        link(summary_target_token, summary, summary_empty_, summary_, anchor, anchor_fits);
        fill_.set(summary_link_token, summary ? summary_link_text : "", known(link_texts_fit_));
        link(bulk_target_token, bulk, bulk_empty_, bulk_, anchor, anchor_fits);
        fill_.set(bulk_link_token, bulk ? bulk_link_text : "", known(link_texts_fit_));
        link(data_target_token, data, data_empty_, data_, anchor, anchor_fits);
        if (data)
            fill_.set(data_link_token, sheet_caption(links.data_word), known(sheet_caption_fits(links.data_word)));
        else
            fill_.set(data_link_token, "", known(link_texts_fit_));
        if (pattern_ && pattern_->fits(fill_))
            pattern_->append(table_, fill_);
        else
            fill_exactly();
    }

    static row_fill::fit known(bool fits) { return fits ? row_fill::fit::fits : row_fill::fit::does_not_fit; }

    // Whether the design data link text of a sheet kind fits, remembered for the first kinds.
    bool sheet_caption_fits(int kind)
    {
        if (!pattern_)
            return false;
        if (kind < 0 || static_cast<std::size_t>(kind) >= sheet_captions_fit_.size())
            return pattern_->fits_value(sheet_caption(kind));
        signed char &known = sheet_captions_fit_[static_cast<std::size_t>(kind)];
        if (known < 0)
            known = pattern_->fits_value(sheet_caption(kind)) ? 1 : 0;
        return known == 1;
    }

    // The targets of one kind of link: the prefix followed by the item's anchor name.
    struct target_kind {
        explicit target_kind(std::string_view anchor_prefix) : prefix(anchor_prefix) {}
        std::string_view prefix;
        bool prefix_fits = false;
        row_pattern::joint joint;  // the placeholders the prefix begins
    };

    void link(row_token token, bool linked, bool none_linked, const target_kind &kind, std::string_view anchor,
              bool anchor_fits)
    {
        if (linked) {
            const bool fits = anchor_fits && kind.prefix_fits && !kind.joint.completed_by(anchor);
            fill_.set(token, kind.prefix, anchor, fits ? row_fill::fit::fits : row_fill::fit::does_not_fit);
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
            if (fill_.removals[t] == row_fill::removal::none && fill_.rests[t].empty()) {
                exact_->substitute(t, fill_.values[t]);
            } else if (fill_.removals[t] == row_fill::removal::none) {
                joined_.assign(fill_.values[t]);
                joined_ += fill_.rests[t];
                exact_->substitute(t, joined_);
            } else {
                exact_->remove_link(t, fill_.removals[t] == row_fill::removal::tag_and_enclosing);
            }
        }
    }

    std::string table_;
    const std::string_view row_piece_;
    std::optional<row_pattern> pattern_;
    std::optional<placeholder_text> exact_;
    std::string joined_;  // a value in two parts, for the exact way
    bool summary_empty_ = false;
    bool bulk_empty_ = false;
    bool data_empty_ = false;
    row_fill fill_{row_tokens.size()};
    bool numbers_fit_ = false;     // every position, as "%d" writes it
    bool link_texts_fit_ = true;   // the summary and bulk link texts, and the empty text
    std::array<signed char, 8> sheet_captions_fit_{-1, -1, -1, -1, -1, -1, -1, -1};  // -1: not known yet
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
        std::string table = out;
        const std::size_t expected = make_room(table, row_piece.size(), count);
        sorted_items sorted;
        {
            const prepared_room room(table, expected);
            sorted = sorted_captions(inputs, count);
            note_links(sorted, linked_of(inputs, sorted.items));
        }
        row_writer rows(std::move(table), row_piece, inputs);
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
