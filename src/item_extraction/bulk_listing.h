// The detailed bulk listing near the end of a report: one item's run of bulk lines per call.
#ifndef RPTLINK_ITEM_EXTRACTION_BULK_LISTING_H
#define RPTLINK_ITEM_EXTRACTION_BULK_LISTING_H

#include <string>
#include <string_view>

#include "frame/item_names.h"
#include "frame/line_reader.h"
#include "frame/page_writer.h"
#include "frame/part_files.h"
#include "frame/platform.h"

namespace rptlink {

// Where a walk puts the lines of the item it found, in their stored form.
class bulk_sink {
public:
    virtual ~bulk_sink() = default;
    // Called before the item's first line; false when the lines have nowhere to go.
    virtual bool begin_item(unsigned item_number) = 0;
    virtual void take(std::string_view text) = 0;
};

struct bulk_walk {
    file_offset position = 0;  // in: 0 for the start of the report, else a position an earlier
                               // walk returned; out: where the next walk starts
    bool locate = false;       // at position 0: only find the listing's title
    unsigned item_number = 0;  // out: the item whose lines were taken, 0 when none
};

enum class bulk_outcome {
    item,          // one item's run of lines went to the sink
    located,       // locate mode: the position is that of the listing's title
    listing_over,  // the listing was not found, or it has ended; the position stays where the
                   // listing search left it, or where the walk started
    failed,        // the position cannot be reached, or the walk could not go back after
                   // looking ahead (message shown), or the sink refused
};

bulk_outcome walk_next_item_bulks(line_reader &report, bulk_walk &walk, const item_name_index &names,
                                  bulk_sink &sink);

// Writes the next item's bulk lines into its bulk part file of the call ("<dir>B%06d.tmp");
// the first run of an item's lines starts the file with the listing's column header and an
// empty line, a later run within the call is appended. A walk that makes no progress from a
// nonzero position counts as the end of the listing. When the report is not open, the user is
// told that report_path cannot be opened and the walk fails.
bulk_outcome write_item_bulk_file(part_files &parts, line_reader &report, const char *report_path, bulk_walk &walk,
                                  const item_name_index &names);

// The bulk pass of both item page splitters: the listing walked from its start, each run of an
// item's bulk lines in the item's bulk part file, and an item met only here entered in the
// host's lists without a sheet kind or direct text. False when the walk fails.
bool split_bulk_listing(const char *report_path, page_split &split);

}  // namespace rptlink

#endif
