// Output directories and page names.
#ifndef RPTLINK_FRAME_PATHS_H
#define RPTLINK_FRAME_PATHS_H

#include <string>
#include <string_view>

namespace rptlink {

// The directory with a separator appended when its last character is not one.
std::string output_directory(std::string_view directory);

// "%06d": six digits with leading zeros, more digits written in full.
std::string six_digits(long number);

// "IT000007.htm" (item report pages) or "CP000007.htm" (project report pages).
std::string page_file_name(std::string_view prefix, long number);

// Finds the first page number whose page does not open for reading and is not there at all,
// from 1 on, so that pages left by earlier runs are never overwritten. Within one splitter call
// the search continues from the last number taken: the pages it wrote since are there, so the
// result is the same as a search from 1, without reopening every earlier page for every item.
// The number found is free when it is looked at; the page claims it by a move that fails when
// another process took it since (page_writer.cpp).
class page_numbering {
public:
    page_numbering(std::string directory, std::string prefix)
        : directory_(std::move(directory)), prefix_(std::move(prefix)) {}

    long next_free();
    // The page of this number is there: the next search starts after it, without opening it
    // again.
    void taken(long number) { last_found_ = number + 1; }
    std::string page_path(long number) const { return directory_ + page_file_name(prefix_, number); }
    std::string page_name(long number) const { return page_file_name(prefix_, number); }
    // "<dir>IT000007": the stem of the page's file of its own while it is written.
    std::string page_stem(long number) const { return directory_ + prefix_ + six_digits(number); }

private:
    std::string directory_;
    std::string prefix_;
    long last_found_ = 1;
};

// The file name of a path: what follows its last separator.
std::string_view file_name_of_path(std::string_view path);

}  // namespace rptlink

#endif
