// The bulk listing is read as runs of lines that carry one item's bulk code in columns 12 to
// 18. A line of another code ends the run unless a line of the item's code follows within five
// lines, or a page break comes first, in which case the new page's header joins the run.
#include "bulk_listing.h"

#include <array>
#include <cstring>

#include "frame/export_guard.h"
#include "frame/files.h"
#include "frame/heap_text.h"
#include "frame/host_positions.h"
#include "frame/messages.h"
#include "frame/report_files.h"
#include "frame/report_lines.h"
#include "frame/sheet_kinds.h"
#include "item_codes.h"
#include "report_format.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

constexpr std::size_t look_ahead_lines = 5;
// The bulk text handed to the host starts with room for this much.
constexpr std::size_t initial_bulk_text_capacity = 61440;

bool is_listing_title(std::string_view line)
{
    return line.size() > bulk_listing_title_column && text_at(line, bulk_listing_title_column, bulk_listing_title);
}

bool is_bulk_line(std::string_view line) { return line.size() > 18 && line[18] >= '0' && line[18] <= '9'; }

std::string_view bulk_code_of(std::string_view line) { return line.substr(12, 7); }

bool carries_code(std::string_view line, std::string_view code) { return line.size() > 18 && bulk_code_of(line) == code; }

// The item number of a bulk line: from the first digit at or after column 12 up to column 18.
int bulk_item_number(std::string_view line)
{
    std::string_view field = bulk_code_of(line);
    std::size_t first_digit = field.find_first_of("0123456789");
    return read_number(field.substr(first_digit));
}

class bulk_walker {
public:
    bulk_walker(line_reader &report, bulk_walk &walk, const item_name_index &names, bulk_sink &sink)
        : report_(report), walk_(walk), names_(names), sink_(sink) {}

    bulk_outcome run();

private:
    bool read(std::string &line) { return report_.read_line(line, scanner_line_capacity); }
    // Only the listing search and the item's collection store where the next walk starts; the
    // item search in between passes over lines without moving it.
    void store_position() { walk_.position = report_.tell(); }
    void take_trimmed(const std::string &line)
    {
        sink_.take(line.empty() ? std::string_view(" ") : std::string_view(line));
        sink_.take("\n");
    }

    bool find_listing_title();
    bool find_first_bulk_line();
    bool page_header_ends_listing();
    void collect_item();
    bool look_ahead();
    bool continue_after_page_break();

    line_reader &report_;
    bulk_walk &walk_;
    const item_name_index &names_;
    bulk_sink &sink_;
    std::array<std::string, 1 + look_ahead_lines> slots_;
    std::string code_;
    bool item_done_ = false;
};

bool bulk_walker::find_listing_title()
{
    std::string &line = slots_[0];
    for (;;) {
        store_position();
        if (!read(line))
            return false;
        // The title ends in a letter: a line holds it at its column after trimming only when it
        // does so before. The others are passed over untrimmed.
        if (!is_listing_title(line))
            continue;
        trim_trailing_blanks(line);
        if (is_listing_title(line))
            return true;
    }
}

// Looks past a page header line: the listing is over when the first non-empty line after it
// holds "JOB  DATA  SHEET" or the report ends. Otherwise the reader is back after the header.
bool bulk_walker::page_header_ends_listing()
{
    const file_offset after_header = report_.tell();
    std::string next;
    while (read(next)) {
        trim_trailing_blanks(next);
        if (next.empty())
            continue;
        if (contains(next, job_data_sheet_mark))
            return true;
        report_.seek(after_header);
        return false;
    }
    return true;
}

bool bulk_walker::find_first_bulk_line()
{
    std::string &line = slots_[0];
    for (;;) {
        if (!read(line))
            return false;
        trim_collected_line(line);
        if (contains(line, listing_page_header_mark)) {
            if (page_header_ends_listing())
                return false;
        } else if (contains(line, appendix_c_mark)) {
            return false;
        }
        if (!is_bulk_line(line))
            continue;
        int number = bulk_item_number(line);
        walk_.item_number = static_cast<unsigned>(number);
        if (is_item_bulk(names_.name(number), bulk_code_of(line))) {
            code_ = bulk_code_of(line);
            return true;
        }
        walk_.item_number = 0;
    }
}

// After a form-feed line met in the look-ahead: a new page whose header names the project
// file continues the item with the header and the six lines after it, as they stand.
bool bulk_walker::continue_after_page_break()
{
    const file_offset after_form_feed = report_.tell();
    walk_.position = after_form_feed;
    std::string line;
    if (!read(line))
        return false;
    if (!contains(line, listing_page_header_mark)) {
        report_.seek(after_form_feed);  // the next walk starts at the line after the form feed
        return false;
    }
    store_position();
    sink_.take(line);
    sink_.take("\n");
    for (int i = 0; i < 6; ++i) {
        store_position();
        if (!read(line))
            return false;
        sink_.take(line);
    }
    return true;
}

// The current line carries another code: the item goes on when one of the next five lines
// carries its code, or a page break comes first. False when the item has ended.
bool bulk_walker::look_ahead()
{
    for (std::size_t ahead = 1; ahead <= look_ahead_lines; ++ahead) {
        std::string &line = slots_[ahead];
        if (!read(line))
            return false;
        trim_trailing_blanks(line);
        const bool same_code = carries_code(line, code_);
        if (same_code || starts_with_form_feed(line)) {
            for (std::size_t taken = 0; taken <= ahead; ++taken)
                take_trimmed(slots_[taken]);
            return same_code || continue_after_page_break();
        }
    }
    return false;  // the item ends before the line of the other code, where the next walk starts
}

void bulk_walker::collect_item()
{
    take_trimmed(slots_[0]);
    std::string &line = slots_[0];
    while (!item_done_ && !report_.at_end()) {
        store_position();
        if (!read(line))
            continue;
        trim_collected_line(line);
        if (line.size() <= 18 || bulk_code_of(line) == code_) {
            take_trimmed(line);
            continue;
        }
        item_done_ = !look_ahead();
    }
    // A report whose last line lacks its line end: the next walk starts at the end, not again
    // at that line.
    if (!item_done_ && report_.at_end())
        store_position();
}

bulk_outcome bulk_walker::run()
{
    if (walk_.position == 0) {
        if (!find_listing_title())
            return bulk_outcome::listing_over;
        if (walk_.locate)
            return bulk_outcome::located;
    }
    if (!find_first_bulk_line())
        return bulk_outcome::listing_over;
    if (!sink_.begin_item(walk_.item_number))
        return bulk_outcome::failed;
    collect_item();
    return bulk_outcome::item;
}

// The bulk lines of one item in its bulk part file.
class part_file_sink final : public bulk_sink {
public:
    explicit part_file_sink(part_files &parts) : parts_(parts) {}

    bool begin_item(unsigned item_number) override
    {
        piece_file piece = parts_.open_next_piece(piece_kind::bulk, static_cast<int>(item_number));
        if (!piece.file)
            return false;
        file_ = std::move(piece.file);
        if (piece.first) {
            file_.write(bulk_column_header);
            file_.write("\n");
        }
        return true;
    }

    void take(std::string_view text) override { file_.write(text); }

    bool finish() { return file_.close(); }

private:
    part_files &parts_;
    output_file file_;
};

// The bulk lines of one item in a text handed to the host.
class text_sink final : public bulk_sink {
public:
    explicit text_sink(std::string &text) : text_(text) {}
    bool begin_item(unsigned) override { return true; }
    void take(std::string_view text) override { text_ += text; }

private:
    std::string &text_;
};

}  // namespace

bulk_outcome walk_next_item_bulks(line_reader &report, bulk_walk &walk, const item_name_index &names,
                                  bulk_sink &sink)
{
    walk.item_number = 0;
    walk.locate = walk.locate && walk.position == 0;
    if (!report.seek(walk.position)) {
        m_printf(messages::cannot_seek_location);
        return bulk_outcome::failed;
    }
    const bulk_outcome outcome = bulk_walker(report, walk, names, sink).run();
    // A look-ahead that could not go back: the walk did not end where it should have.
    if (report.lost_place()) {
        m_printf(messages::cannot_seek_location);
        return bulk_outcome::failed;
    }
    return outcome;
}

bulk_outcome write_item_bulk_file(part_files &parts, line_reader &report, const char *report_path, bulk_walk &walk,
                                  const item_name_index &names)
{
    walk.item_number = 0;
    if (!report) {
        show_cannot_open(report_path);
        return bulk_outcome::failed;
    }
    const file_offset start = walk.position;
    part_file_sink sink(parts);
    const bulk_outcome outcome = walk_next_item_bulks(report, walk, names, sink);
    if (outcome != bulk_outcome::item)
        return outcome;
    if (!sink.finish())
        return bulk_outcome::failed;
    return start != 0 && walk.position == start ? bulk_outcome::listing_over : bulk_outcome::item;
}

bool split_bulk_listing(const char *report_path, page_split &split)
{
    line_reader report = line_reader::open(report_path);  // the bulk walk tells when it did not open
    bulk_walk walk;
    for (;;) {
        const bulk_outcome outcome = write_item_bulk_file(split.parts(), report, report_path, walk, split.names());
        if (outcome != bulk_outcome::item)
            return outcome != bulk_outcome::failed;
        split.pages().add_item(static_cast<int>(walk.item_number), kind_number(sheet_kind::none), "");
    }
}

}  // namespace rptlink

extern "C" RPTLINK_API char *Get_Item_Bulks(const char *report_path, int *position, unsigned int *item_number,
                                           int locate, rl_list item_list)
{
    if (item_number)
        *item_number = 0;
    // Until the bulk text is had, running out of memory is told as that; from then on as the
    // text's growth.
    return rptlink::guarded(static_cast<char *>(nullptr), rptlink::messages::out_of_memory_text, [&]() -> char * {
        rptlink::line_reader report = rptlink::open_report(report_path);
        if (!report)
            return nullptr;
        std::string text;
        text.reserve(rptlink::initial_bulk_text_capacity);
        text = "1";
        return rptlink::step_with_message(rptlink::messages::out_of_memory_bulk_growth, [&]() -> char * {
            rptlink::bulk_walk walk;
            walk.position = position ? *position : 0;
            walk.locate = locate != 0;
            const rptlink::item_name_index names(item_list);
            rptlink::text_sink sink(text);
            const rptlink::bulk_outcome outcome = rptlink::walk_next_item_bulks(report, walk, names, sink);
            if (outcome == rptlink::bulk_outcome::failed)
                return nullptr;
            const std::optional<int> next_position = rptlink::host_position(walk.position);
            if (!next_position) {
                // Beyond what the caller's position can hold: as if the start could not be reached.
                m_printf(rptlink::messages::cannot_seek_location);
                return nullptr;
            }
            if (outcome != rptlink::bulk_outcome::item)
                text = "1";
            else
                text[0] = rptlink::status_character(text.size());
            char *result = rptlink::to_heap_text(text);
            if (position)
                *position = *next_position;
            if (item_number)
                *item_number = walk.item_number;
            return result;
        });
    });
}
