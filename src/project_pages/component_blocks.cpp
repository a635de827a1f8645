// A block of the component design-data table opens at a rule: either at the rule above the
// table heading (the heading, then a rule, then the block's first line) or at a rule whose next
// five lines hold a dash line and at least 40 characters. It ends at the next rule, which is
// read again as the opening rule of the next block.
#include "component_blocks.h"

#include <array>
#include <cstring>

#include "frame/export_guard.h"
#include "frame/heap_text.h"
#include "frame/messages.h"
#include "frame/report_lines.h"
#include "project_report/page_landmarks.h"
#include "report_format.h"
#include "scan_buffers.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

// The block text starts with room for this much; a longer block grows.
constexpr std::size_t initial_block_capacity = 6144;

// The characters of a line from column on, at most width of them; fewer when the line is shorter.
std::string_view columns(std::string_view line, std::size_t column, std::size_t width)
{
    return column < line.size() ? line.substr(column, width) : std::string_view();
}

bool is_table_heading(std::string_view line)
{
    return line.substr(0, component_table_heading.size()) == component_table_heading;
}

bool is_total_line(std::string_view line) { return text_at(line, total_line_column, total_line_text); }

std::string component_number_text(std::string_view dash_line) { return trimmed_blanks(columns(dash_line, 6, 4)); }

enum class block_state {
    seeking_rule,  // outside a block
    after_rule,    // the line after a rule: does a block open here?
    in_block,
};

class component_block_reader {
public:
    component_block_reader(line_reader &report, component_block_scan &scan) : report_(report), scan_(scan) {}

    // Memory that runs out fails with the message of the step it ran out in: the block text, the
    // line buffers, then the scan itself.
    component_block_outcome run();

private:
    component_block_outcome scan();
    bool read(std::string &line) { return report_.read_line(line, scanner_line_capacity); }
    void remember_position() { remembered_ = report_.tell(); }
    void go_back() { report_.seek(remembered_); }

    // Decides at the line after a rule whether a block opens there.
    void open_block(std::string &line);
    // Up to four lines after the one after a rule, fewer when the report ends or a page line
    // comes first; how many were read (the page line not counted).
    std::size_t read_up_to_four_more();
    bool holds_block_start(const std::string &line, std::size_t more) const;
    void take_into_block(std::string &line);
    void take_block_line(std::string &line);

    line_reader &report_;
    component_block_scan &scan_;
    // Slot 0: the line read; slots 1 to 4: the four lines after the one after a rule.
    std::array<std::string, block_opening_lines> history_;
    block_state state_ = block_state::seeking_rule;
    file_offset remembered_ = 0;
    std::string number_text_;
    std::string totals_;
    std::string block_ = "1";
    bool complete_ = false;
};

std::size_t component_block_reader::read_up_to_four_more()
{
    for (std::size_t i = 1; i < block_opening_lines; ++i) {
        std::string &next = history_[i];
        if (!read(next))
            return i - 1;
        trim_trailing_blanks(next);
        if (starts_with_form_feed(next))
            return i - 1;
    }
    return block_opening_lines - 1;
}

// The lines from the one after a rule (five, or fewer before a page line or the report's end)
// that, taken together, hold at least 40 characters and a dash line.
bool component_block_reader::holds_block_start(const std::string &line, std::size_t more) const
{
    std::size_t length = line.size();
    bool dash_line = is_dash_line(line);
    for (std::size_t i = 1; i <= more; ++i) {
        length += history_[i].size();
        dash_line = dash_line || is_dash_line(history_[i]);
    }
    return length >= block_opening_length && dash_line;
}

void component_block_reader::take_into_block(std::string &line)
{
    if (number_text_.empty() && is_dash_line(line))
        number_text_ = component_number_text(line);
    trim_collected_line(line);
    block_ += line;
    block_ += '\n';
}

void component_block_reader::open_block(std::string &line)
{
    remember_position();  // after the line after the rule
    if (starts_with_form_feed(line)) {
        state_ = block_state::seeking_rule;
        return;
    }
    const std::size_t more = read_up_to_four_more();
    trim_trailing_blanks(line);
    const std::string &heading = history_[1];
    const std::string &third = history_[3];
    std::string &first_block_line = history_[4];
    if (more == block_opening_lines - 1 && is_rule_line(third) && is_table_heading(heading)) {
        // The table heading, a rule, then the block's first line. Should the block hold no more
        // than that line and its total, its closing rule goes back to here, not before the
        // heading (the same block would be read again).
        take_into_block(first_block_line);
        remember_position();
        state_ = block_state::in_block;
        return;
    }
    // Any other group of lines is judged by what it holds: also one whose third line is a rule
    // (a short block: its first line, one more and its total), and one cut short by a page line
    // or the report's end (the table's last block, when it is short).
    if (holds_block_start(line, more)) {
        take_into_block(line);
        state_ = block_state::in_block;
    } else {
        state_ = block_state::seeking_rule;
    }
    go_back();
}

void component_block_reader::take_block_line(std::string &line)
{
    take_into_block(line);
    if (is_total_line(line)) {
        totals_ = trimmed_blanks(columns(line, total_cost_column, total_cost_width));
        totals_ += '\n';
        totals_ += trimmed_blanks(columns(line, total_hours_column, total_hours_width));
    } else if (is_rule_line(line)) {
        go_back();  // the closing rule opens the next block
        complete_ = true;
    } else {
        remember_position();
    }
}

component_block_outcome component_block_reader::run()
{
    reserve_scan_buffers(block_, initial_block_capacity, history_);
    return step_with_message(messages::out_of_memory_text, [&] { return scan(); });
}

component_block_outcome component_block_reader::scan()
{
    const file_offset start = report_.tell();
    std::string &line = history_[0];
    while (!complete_ && !report_.at_end()) {
        if (!read(line) || line.empty())
            continue;
        if (state_ != block_state::after_rule)
            trim_trailing_blanks(line);
        switch (state_) {
        case block_state::seeking_rule:
            if (is_rule_line(line))
                state_ = block_state::after_rule;
            break;
        case block_state::after_rule:
            open_block(line);
            break;
        case block_state::in_block:
            take_block_line(line);
            break;
        }
    }
    if (!complete_) {
        report_.seek(start);
        return component_block_outcome::no_more_blocks;
    }
    scan_.component_text = std::move(totals_);
    scan_.component_number = static_cast<unsigned>(read_number(number_text_));
    scan_.block_text = std::move(block_);
    return component_block_outcome::block;
}

}  // namespace

bool is_dash_line(std::string_view line)
{
    return line.size() > 6 && line[0] == ' ' && line[1] == ' ' && line[5] == '-';
}

component_block_outcome scan_next_component_block(line_reader &report, component_block_scan &scan)
{
    scan.component_number = 0;
    scan.component_text.clear();
    scan.block_text.assign(1, '1');  // (assigning the literal trips a false -Wrestrict of g++ 12)
    const component_block_outcome outcome = component_block_reader(report, scan).run();
    return report.lost_place() ? component_block_outcome::place_lost : outcome;
}

}  // namespace rptlink

extern "C" RPTLINK_API int get_comp_num(const char *line, char *component)
{
    if (!line || std::strlen(line) < 48)
        return 0;
    return rptlink::guarded(0, [&] {
        // Four characters and the terminator.
        if (component)
            rptlink::copy_to_caller_buffer(component, 5, rptlink::trimmed_blanks(std::string_view(line).substr(47, 4)));
        return 1;
    });
}
