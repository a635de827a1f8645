// The part files of one kind in one splitter call ("<dir>P000042.tmp" and the like). The first
// piece for an item number creates (or replaces) the item's file; every later piece of the same
// kind for that number within the call is appended to it, so that none of the item's text is lost.
#ifndef RPTLINK_ITEM_EXTRACTION_PART_FILES_H
#define RPTLINK_ITEM_EXTRACTION_PART_FILES_H

#include <string>
#include <unordered_set>

#include "frame/files.h"
#include "frame/paths.h"

namespace rptlink {

class part_files {
public:
    part_files(std::string directory, char kind) : directory_(std::move(directory)), kind_(kind) {}

    // Opens the item's part file for its next piece; first tells whether this piece created it.
    // The file is not open when it cannot be created.
    output_file open_next_piece(int number, bool &first)
    {
        const std::string path = part_file_path(directory_, kind_, number);
        first = written_.count(number) == 0;
        output_file file(first ? create_for_writing(path) : open_for_appending(path));
        if (file)
            written_.insert(number);
        return file;
    }

private:
    std::string directory_;
    char kind_;
    std::unordered_set<int> written_;
};

}  // namespace rptlink

#endif
