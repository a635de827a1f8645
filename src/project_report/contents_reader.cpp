/*
 * Steps through a report's contents in pairs of lines, a separator and then an entry, stepping
 * over page headings where a page break falls between them. Calls share the stream's position, so
 * each relies on the one before having stopped just after an entry line or the column heading.
 */
#include "contents_reader.h"

#include "project_report_load.h"

namespace rptlink {

namespace format = project_report_format;

namespace {

// Reads the separator line and, when it is a page line, the page's heading lines after it.
bool skip_separator(report_stream &reader, int heading_lines)
{
    if (!reader.read())
        return false;
    // An ordinary step takes two lines; a page break adds the heading lines, which would otherwise
    // be taken for entries.
    if (reader.at_page_line())
        for (int i = 0; i < heading_lines; ++i)
            if (!reader.read())
                return false;
    return true;
}

bool read_entry_line(report_stream &reader)
{
    return skip_separator(reader, format::contents_page_heading_lines) && reader.read();
}

}  // namespace

int read_contents_title(report_stream &reader, contents_title_mode mode, std::string &title)
{
    // Only the first entry needs the search; a later call would run past the remaining entries
    // looking for another heading.
    if (mode == contents_title_mode::first_entry) {
        do {
            if (!reader.read())
                return RPTLINK_LOAD_CONTENTS_ENDED;
        } while (!contains(reader.line(), format::contents_column_heading));
    }
    if (!read_entry_line(reader))
        return RPTLINK_LOAD_CONTENTS_ENDED;
    const std::string_view line = reader.line();
    const std::size_t first_letter = line.find_first_of(format::letters);
    if (first_letter == std::string::npos)
        return RPTLINK_LOAD_CONTENTS_ENTRY_WITHOUT_LETTER;
    // A title taken from a line shorter than the cut ends before the line end.
    title = without_line_end(std::string_view(line).substr(first_letter, format::contents_title_length));
    return RPTLINK_NAV_DONE;
}

int peek_contents_page(report_stream &reader, std::string &page)
{
    // Looking ahead consumes entries, so the position is restored for read_contents_title to read
    // the same entry next.
    const file_offset remembered = reader.position();
    for (;;) {
        if (!read_entry_line(reader))
            return RPTLINK_LOAD_CONTENTS_ENDED;
        std::string_view line = reader.line();
        if (line.size() < format::contents_page_column)
            continue;
        // Starting at the page column keeps digits within a title from being taken as the page
        // number.
        const std::size_t digit = line.find_first_of(format::digits, format::contents_page_column);
        if (digit != std::string_view::npos) {
            page = without_line_end(line.substr(digit));
            break;
        }
    }
    return reader.seek(remembered) ? RPTLINK_NAV_DONE : RPTLINK_LOAD_CONTENTS_ENDED;
}

bool next_group_entry(report_stream &reader, std::string &entry)
{
    // The end digit is tested before any heading lines are skipped, so skip_separator can't be
    // used here.
    if (!reader.read() || reader.line().find(format::contents_end_digit) != std::string::npos)
        return false;
    if (reader.at_page_line())
        for (int i = 0; i < format::group_page_heading_lines; ++i)
            if (!reader.read())
                return false;
    if (!reader.read())
        return false;
    entry = reader.line();
    return true;
}

}  // namespace rptlink
