// A stream over a project report as the load reads it: pieces of at most 133 characters (a
// longer line arrives in pieces, each taken as a line), examined as read with their line end,
// each with the offset where it starts.
#ifndef RPTLINK_PROJECT_REPORT_REPORT_STREAM_H
#define RPTLINK_PROJECT_REPORT_REPORT_STREAM_H

#include <string>
#include <string_view>

#include "frame/line_reader.h"
#include "frame/report_lines.h"
#include "report_format.h"

namespace rptlink {

class report_stream {
public:
    report_stream() : reader_(unique_file()) {}
    explicit report_stream(line_reader reader) : reader_(std::move(reader)) {}

    // The load reads the whole report once, in large blocks.
    static report_stream open(const std::string &path)
    {
        return report_stream(line_reader::open(path, line_reader::report_block_size));
    }

    explicit operator bool() const { return static_cast<bool>(reader_); }

    // Reads the next line; false at the end of the report (or when it cannot be read).
    bool read()
    {
        line_start_ = reader_.tell();
        return reader_.read_piece(line_, contents_line_capacity);
    }
    // Reads lines up to and with the next page line; false at the end of the report. The lines
    // before it are passed over unseen.
    bool read_to_page_line()
    {
        return reader_.read_piece_starting_with(form_feed, line_, contents_line_capacity, line_start_);
    }
    // The line last read: valid until the next read or seek.
    std::string_view line() const { return line_; }
    // The offset where the line last read starts, and the offset after it.
    file_offset line_start() const { return line_start_; }
    file_offset position() const { return reader_.tell(); }
    bool seek(file_offset offset) { return reader_.seek(offset); }

    bool at_page_line() const { return starts_with_form_feed(line_); }

private:
    line_reader reader_;
    std::string_view line_;
    file_offset line_start_ = 0;
};

// A line has text when it holds a character of the name alphabet.
inline bool has_text(std::string_view line)
{
    return line.find_first_of(project_report_format::name_alphabet) != std::string_view::npos;
}

inline bool has_digit(std::string_view line, std::size_t from = 0)
{
    return from < line.size() && line.find_first_of(project_report_format::digits, from) != std::string_view::npos;
}

inline std::string_view without_line_end(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return line;
}

}  // namespace rptlink

#endif
