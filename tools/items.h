// The items of a generated estimate: equipment, components, area bulk and bulk material
// items with their design data and bulk lines, made from a seed. The item report and the
// project report print the same items.
//
// Items are numbered 1..N in item-list order. The kind of item n follows a fixed cycle of
// twenty, so that every twenty consecutive items hold every kind of sheet and every feature
// of the reports. Numbers the reports' fields cannot hold turn an item into another kind: an
// area bulk item above 999 becomes an equipment item, a bulk material item above 9,999 a
// component, an equipment item above 99,999 a component. The seed changes descriptions,
// design data, figures and the number of bulk lines, never the kinds.
#ifndef RPTLINK_TOOLS_ITEMS_H
#define RPTLINK_TOOLS_ITEMS_H

#include "report_text.h"

#include <array>
#include <cstdint>
#include <span>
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

inline constexpr long long hourly_rate = 72;  // USD per field manhour

enum class ItemKind { equipment, component, area_bulk, bulk_material };

// A kind of bulk line: account code, material and unit prices of the listing.
struct BulkEntry {
    const char *code;         // account code, columns 2 to 5
    char id_letter;           // first letter of the bulk id
    const char *item;         // at most 24 characters
    const char *material;     // at most 5 characters
    const char *description;  // at most 27 characters
    const char *unit;         // EA, M, M2, M3, T
    long long unit_cost;      // USD per unit
    long long unit_hours;     // hundredths of an hour per unit
};

// A bulk category: the name prefix of its items and their origin code in the listing.
struct Category {
    const char *prefix;  // the item name begins with it
    const char *origin;  // the item code of that prefix, the bulk code begins with it
    const char *title;
    std::span<const BulkEntry> entries;
    std::array<const char *, 4> descriptions;
};

// One design data line of a sheet: a figure between low and high with the given decimals.
struct Param {
    const char *label;
    const char *unit;
    long long low, high;
    int decimals;
};

struct EquipmentType {
    char letter;  // first letter of the symbol: E or D, so the item code is the number's digits
    const char *type;
    std::array<const char *, 4> names;
    std::array<Param, 5> params;
    long long cost_low, cost_high;  // USD
};

const EquipmentType &equipment_type(int index);
// One of the four materials of construction.
const char *material_name(std::uint32_t index);
// The categories of bulk lines, the area bulk categories (site, buildings) last.
std::span<const Category> bulk_categories();
bool is_buildings(const Category *category);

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

struct Totals {
    long long material = 0, manhours = 0, manpower = 0;

    Totals &operator+=(const Totals &other)
    {
        material += other.material;
        manhours += other.manhours;
        manpower += other.manpower;
        return *this;
    }
};

// The sums of an item's bulk lines.
Totals bulk_totals(const Item &item);
// The item's own figures and those of its bulk lines (bulk material items: their lines only).
Totals item_totals(const Item &item);

// "Name,with comma" quoted for CSV.
std::string csv_field(const std::string &text);
void write_item_list(const std::vector<Item> &items, Output &out);

}  // namespace rptlink::tools

#endif
