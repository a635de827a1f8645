#include "topic_content.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/anchor_names.h"
#include "frame/recent_lines.h"
#include "frame/report_lines.h"
#include "document_common/document_format.h"
#include "item_extraction/item_codes.h"
#include "item_extraction/area_bulk_items.h"
#include "item_extraction/report_format.h"
#include "item_extraction/sheet_kind.h"
#include "project_report/page_landmarks.h"
#include "project_report/topic_tree.h"

namespace rptlink {

namespace format = navigation_format;

namespace {

enum class topic_kind { other, bulk_listing, design_data_sheets, equipment_list };

bool begins_without_case(std::string_view title, std::string_view start)
{
    return title.size() >= start.size() && std::equal(start.begin(), start.end(), title.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

topic_kind kind_of_topic(std::string_view title)
{
    if (begins_without_case(title, format::bulk_listing_topic))
        return topic_kind::bulk_listing;
    if (begins_without_case(title, format::design_data_topic))
        return topic_kind::design_data_sheets;
    if (begins_without_case(title, format::equipment_list_topic))
        return topic_kind::equipment_list;
    return topic_kind::other;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_page_header(std::string_view line) { return contains(line, listing_page_header_mark); }
// The origin field of a bulk listing line longer than 18 characters.
std::string_view origin_field(std::string_view line) { return line.substr(format::origin_column, format::origin_width); }
bool has_origin_field(std::string_view line) { return line.size() > format::origin_column + format::origin_width - 1; }

bool is_dash_line(std::string_view line)
{
    return line.size() > format::dash_column + 1 && line[0] == ' ' && line[1] == ' ' && line[format::dash_column] == '-';
}

constexpr std::string_view nine_blanks = "         ";
static_assert(nine_blanks.size() == format::area_item_code_width);

// The look of a design data page break for "(CONT)" reads no more than this before it goes back.
constexpr std::size_t continued_page_look_capacity = format::continued_page_line * template_line_capacity;

// An item block the copier started: its name, and a number of its own, since two blocks can
// share a name (items without a name in the item list).
struct item_block {
    std::string name;
    uint64_t id = 0;  // 0: none
};

// Copies one topic's report lines, recognising the items of its kind. Every item block it starts
// gets exactly one end marker: where the steps leave a block open, it is closed before the next
// block's start marker or at the end of the topic, and a block already closed is not closed again.
class topic_copier {
public:
    topic_copier(navigation_walk &walk, topic_kind kind, std::optional<std::string_view> parent_anchor)
        : walk_(walk), kind_(kind), parent_anchor_(parent_anchor)
    {
    }

    void copy(file_offset start, file_offset end)
    {
        line_reader &report = walk_.report;
        if (end <= start || !report.seek(start))
            return;
        // The lines that stand in the reader's block as read are taken in runs, the others one
        // by one; a line's steps may look ahead in the middle of a run.
        bool broken = false;  // the reader cannot tell where it stands
        file_offset position = start;
        const auto take = [&](std::string_view piece) {
            line_ = piece;
            position = report.tell();
            if (position < 0) {
                broken = true;
                return false;
            }
            copy_step();
            return position < end;
        };
        while (position < end && !broken) {
            if (report.read_pieces_in_block_while(template_line_capacity, take))
                continue;
            if (!report.read_piece(line_, template_line_capacity))
                break;
            position = report.tell();
            if (position < 0)
                break;
            copy_step();
        }
        // A block still open at the end of the topic ends before the topic's own end marker.
        while (!open_blocks_.empty())
            end_block(open_blocks_.front().id);
        write_run();
    }

private:
    // The steps of the topic's kind for the line just read, then its copy.
    void copy_step();
    void bulk_listing_step(const std::string_view &line);
    void look_for_bulk_item_end();
    void bulk_item_ended();
    void design_data_step(const std::string_view &line);
    bool continued_page_follows();
    void equipment_list_step(const std::string_view &line);
    void detect_summary_item(const std::string_view &line);
    bool area_item_goes_on(std::string_view line);
    void closing_step();

    // The lines copied unchanged gather into a run of the reader's block, written in one step
    // when something else is written or a look ahead may move the block. A line that the next
    // read may overwrite (the block is replaced, or the line stands elsewhere) is written at once,
    // with the run before it; false then.
    bool copy_line(std::string_view line);
    void write_run();

    void start_block(std::string_view prefix, bool with_parent, rl_list list, uint64_t data_word, bool line_end);
    void end_block(uint64_t id);

    // Runs a look at the lines ahead and puts the report back where it was. The reads ahead may
    // move the reader's block: the run is written first, and the current line and the recent
    // design data lines are kept in buffers of their own.
    template <typename Look>
    auto looking_ahead(Look look)
    {
        write_run();
        if (kind_ == topic_kind::design_data_sheets)
            recent_.keep_over_next_read(walk_.report, continued_page_look_capacity);
        if (line_.data() != held_line_.data()) {
            held_line_.assign(line_);
            line_ = held_line_;
        }
        line_reader &report = walk_.report;
        const file_offset at = report.tell();
        struct restore {
            line_reader &report;
            file_offset at;
            ~restore() { report.seek(at); }
        } restore_position{report, at};
        return look(report);
    }

    navigation_walk &walk_;
    const topic_kind kind_;
    const std::optional<std::string_view> parent_anchor_;

    int current_number_ = 0;
    int previous_number_ = 0;
    bool bulk_item_ = false;
    bool start_ = false;
    bool open_ = false;
    bool pending_close_ = false;
    int skip_count_ = 0;
    int rule_state_ = 0;
    bool area_mode_ = false;
    std::string number_text_;
    std::string item_code_;
    bool item_owns_code_ = false;  // the bulk listing: the item numbered by item_code_ owns it
    uint64_t current_block_ = 0;  // the number of the block started last (0: none)
    uint64_t closing_block_ = 0;
    recent_lines recent_;  // the two design data lines before the current one

    // The line being copied: where the reader read it, or held_line_ once a look ahead needed
    // it kept. The steps take it by reference, so that they see it move.
    std::string_view line_;
    std::string held_line_;
    // The lines a look ahead reads, and the trimmed area item line: buffers kept from line to line.
    std::array<std::string, format::equipment_look_ahead> ahead_;
    static_assert(format::equipment_look_ahead >= 2);
    std::string heading_;  // the heading of the block started last
    std::vector<item_block> open_blocks_;  // started and not yet ended, in the order started
    uint64_t blocks_started_ = 0;
    // Lines read and not yet written: a stretch of the reader's block, which holds them as read.
    std::string_view run_;
};

void topic_copier::copy_step()
{
    switch (kind_) {
    case topic_kind::bulk_listing:
        bulk_listing_step(line_);
        break;
    case topic_kind::design_data_sheets:
        design_data_step(line_);
        break;
    case topic_kind::equipment_list:
        equipment_list_step(line_);
        break;
    case topic_kind::other:
        break;  // nothing is recognised: the lines are copied as they stand
    }
    closing_step();
    // The recent lines stand in the block or in buffers of their own: they stay where they are
    // over a read that keeps the block, as the current line tells.
    if (!copy_line(line_) && kind_ == topic_kind::design_data_sheets)
        recent_.keep_over_next_read(walk_.report, template_line_capacity);
}

bool topic_copier::copy_line(std::string_view line)
{
    const bool kept = walk_.report.keeps_over_next_read(line, template_line_capacity);
    if (kept && !run_.empty() && line.data() == run_.data() + run_.size()) {
        run_ = std::string_view(run_.data(), run_.size() + line.size());
        return true;
    }
    write_run();
    if (kept)
        run_ = line;
    else
        walk_.scratch.write(line);
    return kept;
}

void topic_copier::write_run()
{
    walk_.scratch.write(run_);
    run_ = {};
}

void topic_copier::start_block(std::string_view prefix, bool with_parent, rl_list list, uint64_t data_word,
                               bool line_end)
{
    write_run();
    // The name's view holds while no other name is asked for.
    const std::string_view item_name = walk_.names.name(current_number_);
    std::string name(prefix);
    append_anchor_base(name, item_name);
    if (with_parent && parent_anchor_) {
        name += '_';
        name += *parent_anchor_;
    }
    char number[16];
    *std::to_chars(number, number + sizeof number - 1, current_number_).ptr = '\0';  // as std::to_string
    list2_append_to_end(list, number, data_word);
    // A block still open ends here, unless this line's closing step ends it after the new start.
    for (std::size_t i = 0; i < open_blocks_.size();) {
        const bool closed_by_this_line = pending_close_ && open_blocks_[i].id == closing_block_;
        if (closed_by_this_line)
            ++i;
        else
            end_block(open_blocks_[i].id);
    }
    write_block_marker(walk_.scratch, walk_.pieces.topic_start, name);
    fill_heading(heading_, walk_.pieces.leaf1, item_name, name);
    walk_.scratch.write(heading_);
    if (line_end)
        walk_.scratch.write("\n");
    current_block_ = ++blocks_started_;
    open_blocks_.push_back({std::move(name), current_block_});
}

void topic_copier::end_block(uint64_t id)
{
    const auto open = std::find_if(open_blocks_.begin(), open_blocks_.end(),
                                   [&](const item_block &b) { return b.id == id && id != 0; });
    if (open == open_blocks_.end())
        return;  // already ended, or never started
    write_run();
    write_block_marker(walk_.scratch, walk_.pieces.topic_end, open->name);
    open_blocks_.erase(open);
}

void topic_copier::closing_step()
{
    if (!pending_close_)
        return;
    bulk_item_ = false;
    start_ = false;
    skip_count_ = 0;
    pending_close_ = false;
    open_ = false;
    number_text_.clear();
    end_block(kind_ == topic_kind::bulk_listing ? closing_block_ : current_block_);
}

// ---- The detailed bulk listing ---------------------------------------------------------------

void topic_copier::bulk_item_ended()
{
    pending_close_ = true;
    closing_block_ = current_block_;
    bulk_item_ = false;
}

// From a line whose origin field is not the item's: the item goes on when one of the next five
// lines has its origin field, or when a page break among them is followed by a page header (the
// check then pauses over the header lines); else it has ended.
void topic_copier::look_for_bulk_item_end()
{
    looking_ahead([&](line_reader &report) {
        // Each line is looked at before the next is read: the reader's views serve.
        std::string_view next;
        for (int k = 1; k <= format::bulk_look_ahead; ++k) {
            if (!report.read_piece(next, template_line_capacity))
                break;  // nothing follows: the item has ended
            if (has_origin_field(next) && origin_field(next) == item_code_)
                return;
            if (starts_with_form_feed(next)) {
                std::string_view header;
                if (report.read_piece(header, template_line_capacity) && is_page_header(header)) {
                    skip_count_ = k + format::bulk_header_skip;
                    return;
                }
                bulk_item_ended();
            }
        }
        bulk_item_ended();
    });
}

void topic_copier::bulk_listing_step(const std::string_view &line)
{
    if (skip_count_ > 0)
        --skip_count_;
    if (bulk_item_ && skip_count_ == 0 && has_origin_field(line) && origin_field(line) != item_code_)
        look_for_bulk_item_end();
    if (!bulk_item_ && has_origin_field(line) && is_digit(line[format::origin_column + format::origin_width - 1])) {
        // The number is taken even when its item does not own the line: its block starts all the
        // same, without its lines being followed. The same origin field again gives the same.
        if (const std::string_view origin = origin_field(line); origin != item_code_) {
            current_number_ = read_number(origin.substr(origin.find_first_of("0123456789")));
            item_code_ = origin;
            item_owns_code_ = is_item_bulk(walk_.names.name(current_number_), item_code_);
        }
        if (item_owns_code_)
            bulk_item_ = true;
    }
    if (current_number_ != previous_number_)
        start_block(bulk_prefix, true, navigation_writer->bulk_items, 0, false);
    previous_number_ = current_number_;
}

// ---- The design data sheets ------------------------------------------------------------------

// Whether the page that starts at the current page break is a continued one: its third line
// carries "(CONT)".
bool topic_copier::continued_page_follows()
{
    return looking_ahead([](line_reader &report) {
        std::string_view line;
        for (int i = 0; i < format::continued_page_line; ++i)
            if (!report.read_piece(line, template_line_capacity))
                return false;
        return carries_continued_page_mark(line);
    });
}

void topic_copier::design_data_step(const std::string_view &line)
{
    const std::string_view two_lines_before = recent_.two_before();
    const int kind = get_data_sheet_kind(line);
    if (kind == kind_number(sheet_kind::equipment))
        current_number_ = number_at(two_lines_before, format::equipment_number_column);
    else if (kind == kind_number(sheet_kind::component))
        current_number_ = number_at(two_lines_before, format::component_number_column);
    if (kind != 0) {
        open_ = true;
        if (current_number_ != previous_number_)
            start_block(design_data_prefix, true, navigation_writer->data_sheet_items, static_cast<uint64_t>(kind), true);
    }
    previous_number_ = current_number_;
    if (open_ && starts_with_form_feed(line) && !continued_page_follows())
        pending_close_ = true;
    recent_.push(line);
}

// ---- The equipment lists ---------------------------------------------------------------------

// After a rule: the line and the four after it make an item of the list when they hold a dash
// line (whose four characters after the dash number the item) and 40 characters or more, and
// no rule or page break comes among them too early.
void topic_copier::detect_summary_item(const std::string_view &line)
{
    const bool after_rule = rule_state_ == 1;
    if (after_rule) {
        looking_ahead([&](line_reader &report) {
            std::array<std::string, format::equipment_look_ahead> &next = ahead_;
            bool stopped_early = false;
            for (std::string &n : next) {
                if (!report.read_line(n, template_line_capacity) || starts_with_form_feed(n)) {
                    stopped_early = true;
                    break;
                }
                trim_trailing_blanks(n);
            }
            if (stopped_early || starts_with_form_feed(line) || is_rule_line(next[2])) {
                rule_state_ = 0;
                return;
            }
            std::size_t length = line.size();
            bool dash_line = false;
            auto examine = [&](std::string_view candidate) {
                if (!is_dash_line(candidate))
                    return;
                dash_line = true;
                if (number_text_.empty())
                    number_text_ = trimmed_blanks(candidate.substr(format::dash_number_column, format::dash_number_width));
            };
            examine(line);
            for (const std::string &n : next) {
                length += n.size();
                examine(n);
            }
            if (length < format::equipment_item_length || !dash_line)
                rule_state_ = 0;
            else
                start_ = true;
        });
    }
    if (!after_rule && is_rule_line(line))
        rule_state_ = 1;
}

// An area item goes on over lines that begin with nine blanks, or with its own code, once
// trimmed. Trimming takes only blanks and control characters off the end: a line whose start
// is neither ends the item as read, and one with text from its ninth character on keeps its
// start; the trimmer decides the others.
bool topic_copier::area_item_goes_on(std::string_view line)
{
    const auto continues = [&](std::string_view start) { return start == nine_blanks || start == item_code_; };
    const std::string_view start = line.substr(0, format::area_item_code_width);
    if (!continues(start))
        return false;
    const std::string_view from_ninth = line.substr(format::area_item_code_width - 1);
    if (std::any_of(from_ninth.begin(), from_ninth.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; }))
        return true;
    std::string &trimmed = ahead_[0];
    trimmed.assign(line);
    trim_trailing_blanks(trimmed);
    if (trimmed.empty())
        trimmed = " ";
    return continues(std::string_view(trimmed).substr(0, format::area_item_code_width));
}

void topic_copier::equipment_list_step(const std::string_view &line)
{
    if (get_data_sheet_kind(line) == kind_number(sheet_kind::area_bulk))
        area_mode_ = true;
    if (area_mode_ && starts_with_form_feed(line))
        area_mode_ = false;
    if (area_mode_ && is_area_bulk_item_line(line)) {
        number_text_ = line.substr(format::area_number_column, format::area_number_width);
        item_code_ = line.substr(0, format::area_item_code_width);
        start_ = true;
    }
    if (!open_ && !area_mode_)
        detect_summary_item(line);
    if (start_) {
        start_ = false;
        open_ = true;
        rule_state_ = 0;
        current_number_ = read_number(number_text_);
        // Every item found starts a block, whatever the number before.
        if (area_mode_)
            start_block(design_data_prefix, false, navigation_writer->data_sheet_items,
                        static_cast<uint64_t>(kind_number(sheet_kind::area_bulk)), true);
        else
            start_block(summary_prefix, false, navigation_writer->summary_items, 0, true);
    }
    if (!open_)
        return;
    if (area_mode_) {
        if (!area_item_goes_on(line))
            pending_close_ = true;
    } else if (is_rule_line(line)) {
        pending_close_ = true;
        rule_state_ = 1;
    }
}

}  // namespace

void write_topic_content(navigation_walk &walk, rl_list record, const nav_place &place,
                         std::optional<std::string_view> parent_anchor)
{
    const std::optional<topic_record> topic = read_topic_record(record);
    if (!topic)
        return;  // the block stays empty
    std::string anchor = anchor_base(topic->title);
    if (place) {
        list2_append_to_end(*place, topic->title.c_str(), 0);
        list2_append_to_end(*place, anchor.c_str(), 0);
    }
    if (parent_anchor) {
        anchor += '_';
        anchor += *parent_anchor;
    }
    walk.scratch.write(filled_heading(walk.pieces.leaf1, topic->title, anchor));
    topic_copier(walk, kind_of_topic(topic->title), parent_anchor).copy(topic->start_pos, topic->end_pos);
}

}  // namespace rptlink
