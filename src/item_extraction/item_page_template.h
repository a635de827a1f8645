// The item-page template: each line is written with its placeholders filled for one item,
// and the item's pieces (page, summary or component block, bulk lines) follow the first line
// that holds their insertion mark.
#ifndef RPTLINK_ITEM_EXTRACTION_ITEM_PAGE_TEMPLATE_H
#define RPTLINK_ITEM_EXTRACTION_ITEM_PAGE_TEMPLATE_H

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "frame/files.h"
#include "frame/line_reader.h"

namespace rptlink {

// The anchor names of a page: a prefix for each piece, then the item's anchor base.
struct item_page_anchors {
    std::string_view page;     // "RUXIT_"
    std::string_view summary;  // "RUXMX_"
    std::string_view bulk;     // "RUXBK_"
};

// One piece of an item, kept in a part file until it is copied into the item's page.
class item_piece {
public:
    explicit item_piece(std::string path);
    bool present() const { return present_; }
    // Copies the part file into the page once, then removes it.
    void insert_into(output_file &page);

private:
    std::string path_;
    line_reader reader_;
    bool present_;
};

struct item_page_values {
    std::string_view name;
    int number = 0;
    std::string_view time;
    std::string_view anchor_base;
    std::string_view sheet_caption;
};

enum piece_index : std::size_t { page_piece = 0, summary_piece = 1, bulk_piece = 2 };

class item_page_template {
public:
    // Reads the template's lines once (512-byte reads: a longer line comes in pieces, each a
    // line of its own); every page of the call is written from them.
    explicit item_page_template(line_reader &source, item_page_anchors anchors);

    void write_page(output_file &page, const item_page_values &values, std::array<item_piece, 3> &pieces) const;

private:
    std::vector<std::string> lines_;
    item_page_anchors anchors_;
};

// The caption of an item's sheet by its kind.
std::string_view sheet_caption(int sheet_kind);

}  // namespace rptlink

#endif
