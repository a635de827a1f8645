// The contents of a project report, read through a second stream while the report itself is
// read section by section: the entries stand on every second line below the column heading,
// each after a separator line; a separator that is a page line is followed by that page's
// heading lines.
#ifndef RPTLINK_PROJECT_REPORT_CONTENTS_READER_H
#define RPTLINK_PROJECT_REPORT_CONTENTS_READER_H

#include <string>

#include "report_stream.h"

namespace rptlink {

enum class contents_title_mode { first_entry, next_entry };

// The next entry's title: the text of the entry line from its first letter, at most 44
// characters of it. Returns 0, 15 when the contents end first, or 16 for an entry line
// without a letter.
int read_contents_title(report_stream &reader, contents_title_mode mode, std::string &title);

// The page number of the entry that follows (or, when it shows none, of the first entry
// after it that does): the text from the first digit at or after column 59 to the end of the
// line. The reader is back where it was afterwards. Returns 0, or 15 when the contents end
// first.
int peek_contents_page(report_stream &reader, std::string &page);

// The next entry line of the list of report groups; false when the list has ended (a
// separator line holding "1", or the end of the report).
bool next_group_entry(report_stream &reader, std::string &entry);

}  // namespace rptlink

#endif
