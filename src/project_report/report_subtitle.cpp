/*
 * Finds the load's input statistics section in the section table, scans the report from that
 * section's start for the title card and cuts the subtitle out of it. The report must have been
 * loaded first, since the start offset comes from the table of the last load. A subtitle found is
 * kept in the process-wide state, and document_title copies it into a buffer of its own.
 */
#include "report_subtitle.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "frame/line_reader.h"
#include "project_report/report_structure.h"
#include "frame/report_lines.h"
#include "frame/siblings.h"
#include "report_format.h"

namespace rptlink {

namespace format = project_report_format;

namespace {

constexpr std::size_t title_buffer_size = 128;

const section_entry *input_statistics_section()
{
    for (const section_entry &entry : report_structure->section_table)
        if (entry.name == format::input_statistics_name)
            return &entry;
    return nullptr;
}

// The first trimmed line of the input statistics that begins with "2*", if it comes in time.
bool find_title_card(line_reader &report, std::string &card)
{
    std::string line;
    for (int lines_read = 0;;) {
        if (report.at_end() || !report.read_line(line, statistics_line_capacity))
            return false;
        trim_blanks(line);
        ++lines_read;
        // A line this short is counted but skips the limit test below, so the limit ends the
        // search only at a line of two or more characters.
        if (line.size() < 2)
            continue;
        const bool title_card = line.starts_with(format::subtitle_line_start);
        if (title_card) {
            card = std::move(line);
            return true;
        }
        if (lines_read > format::subtitle_line_limit)
            return false;
    }
}

}  // namespace

const std::string *get_report_subtitle(const char *report_path)
{
    const section_entry *statistics = input_statistics_section();
    if (!statistics || !report_path)
        return nullptr;
    line_reader report = line_reader::open(report_path);
    if (!report || !report.seek(statistics->start_pos))
        return nullptr;
    std::string card;
    if (!find_title_card(report, card))
        return nullptr;
    // Positions count from the first text after the mark: "2* T 1   PLANT" becomes "T 1   PLANT",
    // where position 6 is the "P".
    card.replace(0, format::subtitle_line_start.size(), std::string(format::subtitle_line_start.size(), ' '));
    trim_blanks(card);
    if (!contains(card, format::subtitle_mark))
        return nullptr;
    char subtitle[statistics_line_capacity + 1] = "";
    do_str_extract(card.c_str(), format::subtitle_from, format::subtitle_to, subtitle);
    str_del_blanks(subtitle);
    report_structure->report_subtitle = subtitle;
    // The pointer leads to the shared string, so the next successful call changes the text behind
    // it.
    return &report_structure->report_subtitle;
}

std::vector<char> document_title(const char *report_path)
{
    const std::string *subtitle = get_report_subtitle(report_path);
    const std::size_t path_length = report_path ? std::strlen(report_path) : 0;
    // The buffer is zero-filled, so the copy below needs to write no terminator. A path of 200
    // characters gives 201 bytes; with neither path nor subtitle it is 128.
    std::vector<char> title(std::max({title_buffer_size, path_length + 1, subtitle ? subtitle->size() + 1 : 0}), '\0');
    if (subtitle)
        std::copy(subtitle->begin(), subtitle->end(), title.begin());
    return title;
}

}  // namespace rptlink
