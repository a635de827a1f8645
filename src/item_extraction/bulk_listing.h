// The detailed bulk listing near the end of a report: one item's run of bulk lines per call.
#ifndef RPTLINK_ITEM_EXTRACTION_BULK_LISTING_H
#define RPTLINK_ITEM_EXTRACTION_BULK_LISTING_H

#include <string>
#include <string_view>

#include "frame/item_names.h"
#include "frame/line_reader.h"
#include "part_files.h"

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
    int position = 0;          // in: 0 for the start of the report, else a position an earlier
                               // walk returned; out: where the next walk starts
    bool locate = false;       // at position 0: only find the listing's title
    unsigned item_number = 0;  // out: the item whose lines were taken, 0 when none
};

enum class bulk_outcome {
    item,          // one item's run of lines went to the sink
    located,       // locate mode: the position is that of the listing's title
    listing_over,  // the listing was not found, or it has ended
    failed,        // the position cannot be reached (message shown) or the sink refused
};

bulk_outcome walk_next_item_bulks(line_reader &report, bulk_walk &walk, const item_name_index &names,
                                  bulk_sink &sink);

// The bulk part files of one splitter call; the first run of an item's bulk lines starts its
// file with the listing's column header.
struct bulk_part_files : part_files {
    explicit bulk_part_files(std::string directory) : part_files(std::move(directory), 'B') {}
};

// Writes the next item's bulk lines into its part file "<dir>B%06d.tmp". Returns 0 on
// failure, 1 when an item's part file was written (in locate mode: the title was found), 2 when
// the listing is over (not found, ended, or no progress since the last call).
int write_item_bulk_file(bulk_part_files &files, line_reader &report, const char *report_path, int *position,
                         unsigned *item_number, int locate, const item_name_index &names);

}  // namespace rptlink

#endif
