// Writes an item report: a cover page, one design data sheet per equipment, component and
// bulk material item, area bulk report pages for the area bulk items, the detailed bulk
// material and field manpower listing, and a job data sheet that closes the listing.
#include "item_report.h"

#include <algorithm>

#include "sheet_writer.h"

namespace rptlink::tools {

namespace {

// Sends the items through one SheetWriter and numbers the pages. The writer and this class call
// each other: write hands over items, and the callback returns here when the writer needs a new
// page.
class ItemReportWriter {
public:
    // The callback holds this and uses sheets_ and page_, which are not ready until construction
    // ends, so it must not run inside SheetWriter's constructor. A copy of this object would still
    // call back into the first one.
    ItemReportWriter(Output &out, const ReportOptions &options)
        : sheets_(out, [this] { new_page(); }), options_(options)
    {
    }

    void write(const std::vector<Item> &items)
    {
        cover(items);
        std::vector<const Item *> area_items;
        for (const Item &item : items) {
            switch (item.kind) {
            case ItemKind::equipment: sheets_.equipment_sheet(item); break;
            case ItemKind::component: sheets_.component_sheet(item); break;
            case ItemKind::bulk_material: sheets_.bulk_material_sheet(item); break;
            case ItemKind::area_bulk:
                area_items.push_back(&item);
                // Area items are held back until a page is full, so their page can follow sheets
                // of items that come later in the list. The held pointers refer into items, which
                // must not change meanwhile.
                if (area_items.size() == area_items_per_page) {
                    sheets_.area_bulk_page(area_items);
                    area_items.clear();
                }
                break;
            }
        }
        // Writes the last, partly filled page; without it the remaining area items would be
        // missing.
        if (!area_items.empty())
            sheets_.area_bulk_page(area_items);
        sheets_.listing(items);
        job_data_sheet(items);
    }

private:
    void line(std::string_view text) { sheets_.line(text); }
    void blank() { sheets_.blank(); }
    void field(std::string_view label, std::string_view value) { sheets_.field(label, value); }

    // Every page begins with a line holding only the form feed, then the page header.
    void new_page()
    {
        line("\f");
        Row header;
        // The report check looks for the words "QOR Project file" to recognise a page header, so
        // they must stay as they are.
        header.put(1, "QOR Project file: PLANT01");
        header.put(36, "EXAMPLE PROCESS PLANT - ITEM REPORT");
        header.put(92, "14-MAR-2024");
        header.put(110, "PAGE");
        // The number is raised before it is printed, so the cover is page 1.
        header.right(121, std::to_string(++page_));
        line(header.str());
    }

    void cover(const std::vector<Item> &items)
    {
        std::size_t counts[4] = {};
        for (const Item &item : items)
            ++counts[static_cast<int>(item.kind)];
        // Rounds up to whole pages, in step with the batches in write. With 5 items per page, 11
        // items would give (11 + 4) / 5 = 3 pages, and no items give 0.
        std::size_t area_pages = (counts[static_cast<int>(ItemKind::area_bulk)] + area_items_per_page - 1) /
                                 area_items_per_page;
        new_page();
        for (int i = 0; i < 6; ++i)
            blank();
        line(Row().put(45, "I T E M   R E P O R T").str());
        blank();
        line(Row().put(45, "EXAMPLE PROCESS PLANT").str());
        for (int i = 0; i < 3; ++i)
            blank();
        field("PROJECT FILE", "PLANT01");
        field("CURRENCY", "USD");
        field("SEED", std::to_string(options_.seed));
        blank();
        line(" CONTENTS");
        blank();
        field("EQUIPMENT DATA SHEETS", std::to_string(counts[static_cast<int>(ItemKind::equipment)]));
        field("COMPONENT DATA SHEETS", std::to_string(counts[static_cast<int>(ItemKind::component)]));
        field("BULK MATERIAL DATA SHEETS", std::to_string(counts[static_cast<int>(ItemKind::bulk_material)]));
        field("AREA BULK REPORT PAGES", std::to_string(area_pages));
        field("ITEMS IN THE BULK LISTING", std::to_string(std::count_if(items.begin(), items.end(), [](const Item &i) {
                  return !i.rows.empty();
              })));
    }

    // The page after the listing: its header is followed by the JOB  DATA  SHEET title.
    void job_data_sheet(const std::vector<Item> &items)
    {
        new_page();
        blank();
        // The report check ends the listing where this title is the first text after a page
        // header. Only blank lines may stand between them.
        line(Row().put(57, "JOB  DATA  SHEET").str());
        blank();
        field("PROJECT", "EXAMPLE PROCESS PLANT");
        field("PROJECT FILE", "PLANT01");
        field("CLIENT", "EXAMPLE CHEMICALS");
        field("LOCATION", "GULF COAST");
        field("CURRENCY", "USD");
        field("LABOUR RATE", std::to_string(hourly_rate) + " USD/MH");
        field("ITEMS IN REPORT", std::to_string(items.size()));
        field("REPORT DATE", "14-MAR-2024");
    }

    SheetWriter sheets_;
    // Held by reference, so the options must outlive the writer; write_item_report uses it within
    // a single statement.
    const ReportOptions &options_;
    unsigned page_ = 0;
};

}  // namespace

void write_item_report(const std::vector<Item> &items, const ReportOptions &options, Output &out)
{
    ItemReportWriter(out, options).write(items);
}

}  // namespace rptlink::tools
