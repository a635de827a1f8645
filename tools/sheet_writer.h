// The pages both generated reports print in the item report's formats: design data sheets of
// equipment, components and bulk materials with their summary blocks, area bulk report pages
// and the detailed bulk material and field manpower listing. The report that uses them says
// how each page begins.
#ifndef RPTLINK_TOOLS_SHEET_WRITER_H
#define RPTLINK_TOOLS_SHEET_WRITER_H

#include "items.h"

#include <functional>
#include <string_view>
#include <vector>

namespace rptlink::tools {

inline constexpr std::size_t area_items_per_page = 3;

class SheetWriter {
public:
    // Writes the first lines of a new page: its page line (a form feed first) and the page
    // header that the sheets have above their titles.
    using PageStart = std::function<void()>;

    SheetWriter(Output &out, PageStart start_page) : out_(out), start_page_(std::move(start_page)) {}

    // Long sheets go on over continued pages after this many nozzle schedule rows per page
    // (0: never). A continued page repeats the sheet's heading in its first eleven lines, the
    // third of them with "(CONT)" in columns 65 to 70.
    void set_continued_pages(int nozzle_rows_per_page) { nozzle_rows_per_page_ = nozzle_rows_per_page; }

    void line(std::string_view text) { out_.line(text); }
    void blank() { out_.line(""); }
    void new_page() { start_page_(); }
    // "LABEL . . . . :  value", the colon in column 31.
    void field(std::string_view label, std::string_view value);

    void equipment_sheet(const Item &item);
    void component_sheet(const Item &item);
    void bulk_material_sheet(const Item &item);
    void area_bulk_page(const std::vector<const Item *> &items);
    // The listing of the bulk lines of all items, per item in number order, over pages that
    // make at least one item's lines continue across a page break; it ends with its totals.
    void listing(const std::vector<Item> &items);

private:
    void param(Rng &rng, const Param &p);
    void summary_row(std::string_view label, long long material, long long manhours, long long manpower);
    void summary_block(const Item &item, std::string_view own_label);
    void nozzle_schedule(const Item &item, Rng &rng);
    void continued_equipment_page(const Item &item);
    std::string bulk_line(const Item &item, const BulkRow &row);
    void listing_page_top();
    void listing_page_foot(const Totals &page);
    void total_line(std::string_view label, std::string_view unit, std::string_view value);

    Output &out_;
    PageStart start_page_;
    int nozzle_rows_per_page_ = 0;
};

}  // namespace rptlink::tools

#endif
