// The item report generator: a model of the items of an estimate and the writers that print
// them as an item report and as the item list that goes with it.
#ifndef RPTLINK_TOOLS_ITEM_REPORT_H
#define RPTLINK_TOOLS_ITEM_REPORT_H

#include "report_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rptlink::tools {

// Numbers have to fit the report's fields: area bulk numbers the three columns 6 to 8 of the
// area bulk item line and the origin "SD  ddd" / "BLD ddd"; bulk material numbers the four
// digits after "PIP" and the like; equipment numbers the five digits before the unit digit of
// their origin; component numbers the six digits after "C".
inline constexpr unsigned max_area_bulk_number = 999;
inline constexpr unsigned max_bulk_material_number = 9999;
inline constexpr unsigned max_equipment_number = 99999;
inline constexpr unsigned max_items = 999999;

enum class ItemKind { equipment, component, area_bulk, bulk_material };

struct BulkEntry;
struct Category;

// One line of the detailed bulk listing.
struct BulkRow {
    const BulkEntry *entry = nullptr;
    std::string id;
    long long quantity = 0;  // tenths of the entry's unit
    long long material = 0;  // USD
    long long manhours = 0;  // tenths of an hour
    long long manpower = 0;  // USD
};

struct Item {
    unsigned number = 0;
    ItemKind kind = ItemKind::equipment;
    std::string symbol;       // "E001", "C003", "SD005", "BLDG009", "BP007"
    std::string description;  // "FEED PUMP #2 A"
    std::string name;         // symbol, blank, description: the item list's name
    std::string bulk_code;    // the 7 characters at columns 12 to 18 of its bulk lines
    const Category *category = nullptr;  // area bulk and bulk material items
    int type = 0;                        // equipment or component type
    std::string parent;                  // components: the equipment they belong to
    int unit = 1;                        // plant unit 1 to 9
    bool summary = true;                 // the sheet has a summary block
    bool demolition = false;             // ... with a DEMOLITION COST line
    bool long_sheet = false;             // the sheet is long (more than 6100 characters)
    long long material = 0, manhours = 0, manpower = 0;  // the item's own figures
    std::vector<BulkRow> rows;                           // its lines in the bulk listing
    std::uint64_t seed = 0;                              // for the text of its sheet
};

struct ReportOptions {
    unsigned items = 20;
    std::uint64_t seed = 1;
};

std::vector<Item> make_items(const ReportOptions &options);
void write_item_report(const std::vector<Item> &items, const ReportOptions &options, Output &out);
void write_item_list(const std::vector<Item> &items, Output &out);

}  // namespace rptlink::tools

#endif
