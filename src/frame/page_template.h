// The item-page template: each line is written with its placeholders filled for one item, and
// the item's pieces follow the first line that holds their insertion mark.
#ifndef RPTLINK_FRAME_PAGE_TEMPLATE_H
#define RPTLINK_FRAME_PAGE_TEMPLATE_H

#include <string>
#include <string_view>
#include <vector>

#include "files.h"
#include "line_reader.h"
#include "part_files.h"

namespace rptlink {

// One piece of an item, waiting in its part file to be copied into the item's page.
class page_piece {
public:
    page_piece() = default;  // absent
    // Absent when the part file does not open.
    explicit page_piece(const std::string &path);

    bool present() const { return present_; }
    // Copies the part file into the page once, then closes it (the split removes it).
    void insert_into(output_file &page);

private:
    line_reader reader_{unique_file()};
    bool present_ = false;
};

// What the tokens of one item's page are filled with.
struct page_values {
    std::string_view name;
    std::string number;  // in decimal
    std::string_view time;
    std::string_view sheet_caption;
    per_piece<std::string> anchors;
};

class page_template {
public:
    // Reads the template's lines once (512-byte reads: a longer line comes in pieces, each a
    // line of its own); every page of the call is written from them.
    explicit page_template(line_reader &source);

    void write_page(output_file &page, const page_values &values, per_piece<page_piece> &pieces) const;

private:
    struct template_line {
        std::string text;
        bool filled = false;         // it holds a token, so it is filled for every page
        per_piece<bool> marks_held;  // of a line that is not filled: the insertion marks in it
    };
    std::vector<template_line> lines_;
};

// The caption of an item's sheet by its kind (the data word of the item's entry).
std::string_view sheet_caption(int sheet_kind);

}  // namespace rptlink

#endif
