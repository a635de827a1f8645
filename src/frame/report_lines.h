// Tests and edits of report lines: trimming through the utility library, column tests and
// numbers read the way atoi reads them.
#ifndef RPTLINK_FRAME_REPORT_LINES_H
#define RPTLINK_FRAME_REPORT_LINES_H

#include <string>
#include <string_view>

namespace rptlink {

inline constexpr char form_feed = '\f';

// Removes trailing blanks and the line end (str_del_blanks_trailing) of a line as read, which
// holds no NUL byte.
void trim_trailing_blanks(std::string &line);
// Removes leading and trailing blanks and the line end (str_del_blanks).
void trim_blanks(std::string &text);
std::string trimmed_blanks(std::string_view text);
// A report line as it is collected into a page text: trimmed, and one blank when nothing is left.
void trim_collected_line(std::string &line);

// True when the characters at column are text; a line that ends before gives false.
inline bool text_at(std::string_view line, std::size_t column, std::string_view text)
{
    return line.size() >= column && line.substr(column, text.size()) == text;
}

inline bool contains(std::string_view line, std::string_view text)
{
    return line.find(text) != std::string_view::npos;
}

inline bool starts_with_form_feed(std::string_view line) { return !line.empty() && line.front() == form_feed; }

// The number at the start of text as atoi reads it: leading white space, an optional sign,
// then the digits up to the first other character; no digits give 0. Values beyond the range
// of int are held at its limits.
int read_number(std::string_view text);

// The number read from column on (0 when the line ends before the column).
inline int number_at(std::string_view line, std::size_t column)
{
    return column < line.size() ? read_number(line.substr(column)) : 0;
}

}  // namespace rptlink

#endif
