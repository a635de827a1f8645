// Writes an item report: a cover page, one design data sheet per equipment, component and
// bulk material item, area bulk report pages for the area bulk items, the detailed bulk
// material and field manpower listing, and a job data sheet that closes the listing.
//
// Items are numbered 1..N in item-list order. The kind of item n follows a fixed cycle of
// twenty (the table `cycle` below), so that every twenty consecutive items hold every kind of
// sheet and every feature of the report. Numbers the report's fields cannot hold turn an item
// into another kind: an area bulk item above 999 becomes an equipment item, a bulk material
// item above 9,999 a component, an equipment item above 99,999 a component. The seed changes
// descriptions, design data, figures and the number of bulk lines, never the kinds.
#include "item_report.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace rptlink::tools {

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

namespace {

constexpr BulkEntry piping[] = {
    {"3110", 'P', "PIPE, CARBON STEEL", "A106B", "2 IN SCH 80 SEAMLESS", "M", 38, 90},
    {"3110", 'P', "PIPE, CARBON STEEL", "A106B", "6 IN SCH 40 SEAMLESS", "M", 95, 210},
    {"3115", 'P', "PIPE, STAINLESS STEEL", "SS316", "3 IN SCH 10S WELDED", "M", 160, 180},
    {"3120", 'P', "ELBOW 90 DEG LR", "A234", "6 IN SCH 40 BW", "EA", 140, 350},
    {"3130", 'P', "FLANGE WELD NECK", "A105", "6 IN 300 LB RF", "EA", 185, 260},
    {"3140", 'P', "GATE VALVE", "A216", "6 IN 300 LB RF", "EA", 2900, 800},
    {"3150", 'P', "GASKET SPIRAL WOUND", "SS316", "6 IN 300 LB", "EA", 45, 20},
    {"3160", 'P', "STUD BOLTS WITH NUTS", "B7", "3/4 IN X 4-1/2 IN", "EA", 9, 5},
    {"3170", 'P', "PIPE SUPPORT SHOE", "CS", "6 IN, WELDED", "EA", 120, 300},
};
constexpr BulkEntry civil[] = {
    {"2110", 'C', "EXCAVATION", "", "MACHINE, NORMAL SOIL", "M3", 14, 40},
    {"2120", 'C', "CONCRETE", "C30", "FOUNDATION, REINFORCED", "M3", 160, 600},
    {"2130", 'C', "REINFORCING STEEL", "B500", "BARS, 12-25 MM", "T", 1100, 2200},
    {"2140", 'C', "FORMWORK", "", "FOUNDATIONS", "M2", 25, 120},
    {"2150", 'C', "BACKFILL", "", "COMPACTED IN LAYERS", "M3", 9, 50},
};
constexpr BulkEntry steel[] = {
    {"2310", 'S', "STRUCTURAL STEEL", "S355", "MEDIUM SECTIONS", "T", 2400, 2800},
    {"2320", 'S', "GRATING", "GALV", "30 X 3 MM BAR", "M2", 95, 150},
    {"2330", 'S', "HANDRAIL", "GALV", "2 RAIL WITH TOE PLATE", "M", 70, 110},
    {"2340", 'S', "LADDER WITH CAGE", "GALV", "450 MM WIDE", "M", 180, 300},
};
constexpr BulkEntry instruments[] = {
    {"4110", 'I', "PRESSURE TRANSMITTER", "SS316", "ELECTRONIC, 4-20 MA", "EA", 1450, 600},
    {"4120", 'I', "TEMPERATURE ELEMENT", "SS316", "THERMOCOUPLE WITH WELL", "EA", 380, 300},
    {"4130", 'I', "CONTROL VALVE", "A216", "GLOBE, 3 IN 300 LB", "EA", 6800, 1200},
    {"4140", 'I', "INSTRUMENT TUBING", "SS316", "1/2 IN OD", "M", 16, 45},
    {"4210", 'I', "LOOP CABLE", "CU", "2 PAIR SHIELDED", "M", 6, 8},
    {"4220", 'I', "JUNCTION BOX", "SS", "24 TERMINALS", "EA", 650, 800},
};
constexpr BulkEntry electrical[] = {
    {"5110", 'E', "POWER CABLE", "CU", "3 X 95 MM2, 0.6/1 KV", "M", 42, 25},
    {"5120", 'E', "CONDUIT", "GALV", "RIGID, 1 IN", "M", 14, 35},
    {"5130", 'E', "LIGHTING FIXTURE", "", "LED, EXPLOSION PROOF", "EA", 520, 250},
    {"5140", 'E', "GROUNDING CABLE", "CU", "BARE, 70 MM2", "M", 11, 15},
    {"5150", 'E', "MOTOR STARTER", "", "400 V, 55 KW", "EA", 3900, 1600},
    {"5160", 'E', "CABLE TRAY", "GALV", "LADDER TYPE, 300 MM", "M", 38, 60},
};
constexpr BulkEntry insulation[] = {
    {"7110", 'N', "PIPE INSULATION", "MW", "MINERAL WOOL, 50 MM", "M", 28, 60},
    {"7120", 'N', "ALUMINIUM JACKETING", "AL", "0.8 MM, PIPING", "M2", 22, 50},
    {"7130", 'N', "EQUIPMENT INSULATION", "MW", "MINERAL WOOL, 75 MM", "M2", 34, 90},
};
constexpr BulkEntry paint[] = {
    {"6110", 'T', "SURFACE PREPARATION", "", "BLAST CLEANING SA 2.5", "M2", 4, 25},
    {"6120", 'T', "PRIMER", "EPOXY", "ZINC RICH, 75 MICRON", "M2", 6, 12},
    {"6130", 'T', "FINISH COAT", "PU", "POLYURETHANE, 50 MICRON", "M2", 5, 10},
};
constexpr BulkEntry site[] = {
    {"1110", 'X', "SITE GRADING", "", "CUT AND FILL", "M3", 6, 10},
    {"1120", 'X', "ASPHALT PAVING", "", "100 MM ON BASE COURSE", "M2", 28, 15},
    {"1130", 'X', "CHAIN LINK FENCE", "GALV", "2.4 M HIGH", "M", 55, 40},
    {"1140", 'X', "STORM DRAIN PIPE", "HDPE", "300 MM", "M", 60, 70},
    {"1150", 'X', "KERB", "C25", "PRECAST, 150 X 300 MM", "M", 24, 30},
};
constexpr BulkEntry buildings[] = {
    {"1510", 'B', "STRIP FOOTING", "C30", "REINFORCED", "M3", 170, 650},
    {"1520", 'B', "STEEL FRAME", "S355", "PORTAL FRAME", "T", 2600, 3000},
    {"1530", 'B', "WALL CLADDING", "", "INSULATED PANEL, 80 MM", "M2", 65, 80},
    {"1540", 'B', "ROOFING", "", "METAL DECK, INSULATED", "M2", 58, 70},
    {"1550", 'B', "HVAC UNIT", "", "PACKAGED, 20 KW", "EA", 14500, 4000},
};

enum CategoryIndex { pip, pnt, civ, stl, inl, ins, elc, sd, bld };

const Category categories[] = {
    {"BP", "PIP", "PIPING", piping,
     {"PROCESS PIPING", "UTILITY PIPING", "PIPE RACK PIPING", "COOLING WATER PIPING"}},
    {"BPT", "PNT", "PAINTING", paint,
     {"PAINTING OF STEELWORK", "PAINTING OF PIPING", "PAINTING OF EQUIPMENT", "TOUCH-UP PAINTING"}},
    {"BC", "CIV", "CIVIL WORKS", civil,
     {"EQUIPMENT FOUNDATIONS", "PIPE RACK FOUNDATIONS", "PITS AND TRENCHES", "SLEEPERS"}},
    {"BST", "STL", "STEELWORK", steel,
     {"PIPE RACK STEEL", "PLATFORMS AND STAIRS", "TECHNICAL STRUCTURE", "PIPE BRIDGE"}},
    {"BIN", "INL", "INSTRUMENTATION", instruments,
     {"FIELD INSTRUMENTS", "CONTROL VALVES", "ANALYZER SYSTEM", "INSTRUMENT AIR"}},
    {"BI", "INS", "INSULATION", insulation,
     {"HOT INSULATION", "COLD INSULATION", "PERSONNEL PROTECTION", "TRACED LINES"}},
    {"BE", "ELC", "ELECTRICAL", electrical,
     {"POWER DISTRIBUTION", "LIGHTING AND SMALL POWER", "EARTHING SYSTEM", "MOTOR FEEDERS"}},
    {"SD", "SD", "SITE DEVELOPMENT", site,
     {"ROADS AND PAVING", "SITE GRADING", "FENCING AND GATES", "STORM WATER DRAINAGE"}},
    {"BLDG", "BLD", "BUILDINGS", buildings, {"CONTROL ROOM", "SUBSTATION", "WAREHOUSE", "LABORATORY"}},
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

const EquipmentType equipment_types[] = {
    {'E', "CENTRIFUGAL PUMP", {"FEED PUMP", "REFLUX PUMP", "BOTTOMS PUMP", "COOLING WATER PUMP"},
     {{{"CAPACITY", "M3/H", 50, 5000, 1}, {"DIFFERENTIAL HEAD", "M", 200, 1800, 1},
       {"DESIGN TEMPERATURE", "DEG C", 40, 250, 0}, {"DESIGN PRESSURE", "BARG", 100, 400, 1},
       {"DRIVER POWER", "KW", 55, 4500, 1}}},
     8000, 90000},
    {'E', "SHELL AND TUBE EXCHANGER", {"FEED PREHEATER", "PRODUCT COOLER", "REBOILER", "OVERHEAD CONDENSER"},
     {{{"HEAT DUTY", "KW", 2000, 90000, 1}, {"SURFACE AREA", "M2", 150, 9000, 1},
       {"SHELL DESIGN PRESSURE", "BARG", 50, 450, 1}, {"TUBE DESIGN PRESSURE", "BARG", 50, 450, 1},
       {"DESIGN TEMPERATURE", "DEG C", 80, 400, 0}}},
     20000, 300000},
    {'E', "AIR COOLED EXCHANGER", {"COOLER, AIR FIN", "CONDENSER, AIR FIN", "TRIM COOLER, AIR FIN", "OIL COOLER, AIR FIN"},
     {{{"HEAT DUTY", "KW", 1000, 60000, 1}, {"BARE TUBE AREA", "M2", 800, 25000, 1},
       {"NUMBER OF BAYS", "", 1, 4, 0}, {"FAN POWER", "KW", 110, 900, 1},
       {"DESIGN PRESSURE", "BARG", 100, 350, 1}}},
     60000, 700000},
    {'E', "CENTRIFUGAL COMPRESSOR", {"RECYCLE COMPRESSOR", "AIR COMPRESSOR", "BOOSTER COMPRESSOR", "OFFGAS COMPRESSOR"},
     {{{"CAPACITY", "NM3/H", 20000, 900000, 1}, {"SUCTION PRESSURE", "BARA", 10, 300, 1},
       {"DISCHARGE PRESSURE", "BARA", 200, 1200, 1}, {"DRIVER POWER", "KW", 5000, 150000, 1},
       {"NUMBER OF STAGES", "", 1, 6, 0}}},
     300000, 2500000},
    {'E', "FIELD ERECTED TANK", {"CRUDE STORAGE TANK", "PRODUCT TANK", "SLOP TANK", "FIRE WATER TANK"},
     {{{"NOMINAL CAPACITY", "M3", 500, 60000, 0}, {"DIAMETER", "MM", 8000, 60000, 0},
       {"HEIGHT", "MM", 8000, 20000, 0}, {"DESIGN TEMPERATURE", "DEG C", 20, 90, 0},
       {"SHELL THICKNESS", "MM", 60, 320, 1}}},
     90000, 1200000},
    {'D', "HORIZONTAL DRUM", {"REFLUX DRUM", "FLASH DRUM", "KNOCKOUT DRUM", "SURGE DRUM"},
     {{{"INSIDE DIAMETER", "MM", 800, 3600, 0}, {"TANGENT LENGTH", "MM", 2400, 12000, 0},
       {"DESIGN PRESSURE", "BARG", 35, 450, 1}, {"DESIGN TEMPERATURE", "DEG C", 60, 350, 0},
       {"SHELL THICKNESS", "MM", 80, 420, 1}}},
     15000, 250000},
    {'D', "TRAYED TOWER", {"STRIPPER", "ABSORBER", "SPLITTER", "DEBUTANIZER"},
     {{{"INSIDE DIAMETER", "MM", 900, 6000, 0}, {"TANGENT HEIGHT", "MM", 12000, 60000, 0},
       {"NUMBER OF TRAYS", "", 10, 80, 0}, {"DESIGN PRESSURE", "BARG", 35, 300, 1},
       {"DESIGN TEMPERATURE", "DEG C", 100, 380, 0}}},
     120000, 1800000},
};
constexpr int first_drum_type = 5;

const char *const materials[] = {"CARBON STEEL", "STAINLESS STEEL 316L", "CARBON STEEL, 3 MM CA",
                                 "DUPLEX STAINLESS STEEL"};
const char *const component_names[] = {"IMPELLER",     "MECHANICAL SEAL", "TUBE BUNDLE",    "CHANNEL COVER",
                                       "TRAY SET",     "DEMISTER PAD",    "ELECTRIC MOTOR", "ANCHOR BOLT SET",
                                       "LUBE OIL SKID", "GEARBOX"};

// The cycle of kinds: one entry per item, item n takes entry (n - 1) modulo 20.
struct CycleEntry {
    char kind;          // E or D equipment, C component, A area bulk, B bulk material
    int variant;        // equipment type or category, -1 for one chosen by the seed
    bool summary;       // the sheet has a summary block
    bool demolition;    // ... with a DEMOLITION COST line instead of INSTALLED DIRECT COST
    bool long_sheet;    // the sheet holds a long nozzle schedule
    int bulk_lines;     // 0 none, 1 some, 2 a long run
};

constexpr CycleEntry cycle[20] = {
    {'E', 0, true, false, false, 1},   {'E', 1, true, false, false, 2},  {'C', -1, true, false, false, 1},
    {'D', 5, true, false, false, 0},   {'A', sd, true, false, false, 1}, {'E', -1, true, true, false, 0},
    {'B', pip, true, false, false, 1}, {'C', -1, false, false, false, 0}, {'A', bld, true, false, false, 1},
    {'D', 6, true, false, true, 1},    {'B', elc, true, false, false, 1}, {'A', sd, true, false, false, 0},
    {'C', -1, true, false, false, 1},  {'B', civ, true, false, false, 1}, {'B', ins, true, false, false, 1},
    {'B', stl, true, false, false, 1}, {'A', bld, true, false, false, 1}, {'B', pnt, true, false, false, 1},
    {'E', 2, true, false, false, 1},   {'B', inl, true, false, false, 1},
};

constexpr long long hourly_rate = 72;  // USD per field manhour
constexpr std::size_t area_items_per_page = 3;
constexpr std::size_t listing_rows_per_page = 48;  // fewer when no item would cross a page

const std::string listing_rule = " " + std::string(127, '=');
const std::string area_rule = " " + std::string(130, '=');

const char *const listing_header[5] = {
    " ===============================================================================================================================",
    " :     :  :        :       :                        :     :                           :             :  MAT'L  :     MANPOWER   :",
    " : CODE:CT: ORIGIN :  I D  :        I T E M         :MAT'L:   D E S C R I P T I O N   :QUANT.  UNITS:   COST  :   MH      COST :",
    " :     :NO:        :       :                        :     :                           :             :   USD   :           USD  :",
    " ===============================================================================================================================",
};
const char *const area_heading[5] = {
    " ==================================================================================================================================",
    " :       :   BULK   :                          :       :                              :          :  M A N P O W E R :     TOTAL   :",
    " : BULK  :   ITEM   :  D E S C R I P T I O N   : MAT'L :     D E S I G N   D A T A    : MATERIAL :------------------:    DIRECT   :",
    " :ORIGIN :  SYMBOL  :                          : SYMBOL:                              : COST-USD : MANHOURS:COST-USD:    COST-USD :",
    " ==================================================================================================================================",
};
constexpr std::string_view summary_heading =
    "                    :---MATERIAL--:*** M A N P O W E R ***: RATIO  :";

std::uint64_t item_seed(std::uint64_t seed, unsigned number)
{
    Rng mixer(seed ^ (0xD1B54A32D192ED03ULL * number));
    mixer.next();
    return mixer.next();
}

// A bulk line's quantity, in tenths of its unit.
long long draw_quantity(Rng &rng, std::string_view unit)
{
    if (unit == "EA")
        return rng.between(1, 24) * 10;
    if (unit == "M")
        return rng.between(50, 4000);
    if (unit == "M2")
        return rng.between(100, 4000);
    if (unit == "M3")
        return rng.between(20, 2500);
    return rng.between(5, 300);  // T
}

BulkRow make_row(Rng &rng, const BulkEntry &entry)
{
    BulkRow row;
    row.entry = &entry;
    row.id = std::string(1, entry.id_letter) + "-" + std::to_string(rng.between(1000, 9999));
    row.quantity = draw_quantity(rng, entry.unit);
    row.material = row.quantity * entry.unit_cost / 10;
    row.manhours = std::max(1LL, row.quantity * entry.unit_hours / 100);
    row.manpower = row.manhours * hourly_rate / 10;
    return row;
}

// Bulk lines of an equipment item or a component: mostly piping, some of the other trades.
const BulkEntry &associated_entry(Rng &rng, bool equipment)
{
    std::uint32_t pick = rng.below(100);
    std::span<const BulkEntry> table = piping;
    if (equipment) {
        if (pick >= 95)
            table = paint;
        else if (pick >= 90)
            table = civil;
        else if (pick >= 80)
            table = insulation;
        else if (pick >= 70)
            table = electrical;
        else if (pick >= 55)
            table = instruments;
    } else if (pick >= 85) {
        table = paint;
    } else if (pick >= 60) {
        table = insulation;
    }
    return table[rng.below(static_cast<std::uint32_t>(table.size()))];
}

std::string padded_right(std::string_view text, std::size_t width)
{
    return text.size() >= width ? std::string(text) : std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace

std::vector<Item> make_items(const ReportOptions &options)
{
    std::vector<Item> items;
    items.reserve(options.items);
    const Item *last_equipment = nullptr;
    for (unsigned n = 1; n <= options.items; ++n) {
        Rng rng(item_seed(options.seed, n));
        const CycleEntry &entry = cycle[(n - 1) % 20];
        char kind = entry.kind;
        int variant = entry.variant;
        if (kind == 'A' && n > max_area_bulk_number) {
            kind = 'E';
            variant = -1;
        }
        if (kind == 'B' && n > max_bulk_material_number)
            kind = 'C';
        if ((kind == 'E' || kind == 'D') && n > max_equipment_number)
            kind = 'C';

        Item item;
        item.number = n;
        item.seed = rng.next();
        item.unit = 1 + static_cast<int>((n - 1) / 10 % 9);
        item.summary = entry.summary;
        item.demolition = entry.demolition;
        item.long_sheet = entry.long_sheet;
        const std::string digits = three_digits(n);
        std::size_t bulk_lines = 0;

        if (kind == 'E' || kind == 'D') {
            item.kind = ItemKind::equipment;
            if (variant < 0)
                variant = kind == 'E' ? static_cast<int>(rng.below(first_drum_type))
                                      : first_drum_type + static_cast<int>(rng.below(2));
            const EquipmentType &type = equipment_types[variant];
            item.type = variant;
            item.symbol = type.letter + digits;
            // The cycle's first item carries a "#" and a blank in its name, its air cooler a comma.
            if (&entry == &cycle[18])
                item.description = type.names[0];
            else
                item.description = type.names[rng.below(4)];
            if (&entry == &cycle[0])
                item.description += " #" + std::to_string(1 + n / 20 % 4) + " A";
            else if (rng.chance(30))
                item.description += " #" + std::to_string(1 + rng.below(4));
            item.bulk_code = digits + std::string(6 - digits.size(), ' ') + std::to_string(item.unit);
            item.material = item.demolition ? 0 : rng.between(type.cost_low, type.cost_high);
            item.manhours = item.demolition ? rng.between(400, 3000) : rng.between(400, 20000);
            item.manpower = item.manhours * hourly_rate / 10;
            bulk_lines = entry.bulk_lines == 2 ? rng.between(14, 18) : entry.bulk_lines == 1 ? rng.between(3, 9) : 0;
            for (std::size_t i = 0; i < bulk_lines; ++i)
                item.rows.push_back(make_row(rng, associated_entry(rng, true)));
        } else if (kind == 'C') {
            item.kind = ItemKind::component;
            item.type = static_cast<int>(rng.below(std::size(component_names)));
            item.symbol = "C" + digits;
            item.description = component_names[item.type];
            item.parent = last_equipment ? last_equipment->name : "NONE";
            item.bulk_code = "C" + padded_right(digits, 6);
            item.material = rng.between(2000, 60000);
            item.manhours = rng.between(100, 4000);
            item.manpower = item.manhours * hourly_rate / 10;
            // Components that stand in for other kinds keep the bulk lines the cycle gives.
            bulk_lines = entry.bulk_lines != 0 ? rng.between(2, 6) : 0;
            for (std::size_t i = 0; i < bulk_lines; ++i)
                item.rows.push_back(make_row(rng, associated_entry(rng, false)));
        } else {
            item.kind = kind == 'A' ? ItemKind::area_bulk : ItemKind::bulk_material;
            item.category = &categories[variant];
            item.symbol = std::string(item.category->prefix) + digits;
            item.description = item.category->descriptions[rng.below(4)];
            std::string origin = item.category->origin;
            item.bulk_code = origin + padded_right(digits, 7 - origin.size());
            bulk_lines = entry.bulk_lines == 0 ? 0 : kind == 'A' ? rng.between(3, 8) : rng.between(4, 10);
            for (std::size_t i = 0; i < bulk_lines; ++i) {
                const auto &table = item.category->entries;
                item.rows.push_back(make_row(rng, table[rng.below(static_cast<std::uint32_t>(table.size()))]));
            }
            if (item.rows.empty()) {
                item.material = rng.between(20000, 400000);
                item.manhours = rng.between(2000, 40000);
                item.manpower = item.manhours * hourly_rate / 10;
            }
            for (const BulkRow &row : item.rows) {
                item.material += row.material;
                item.manhours += row.manhours;
                item.manpower += row.manpower;
            }
        }
        item.name = item.symbol + " " + item.description;
        items.push_back(std::move(item));
        if (items.back().kind == ItemKind::equipment)
            last_equipment = &items.back();
    }
    return items;
}

namespace {

struct Totals {
    long long material = 0, manhours = 0, manpower = 0;
};

Totals bulk_totals(const Item &item)
{
    Totals totals;
    for (const BulkRow &row : item.rows) {
        totals.material += row.material;
        totals.manhours += row.manhours;
        totals.manpower += row.manpower;
    }
    return totals;
}

class ReportWriter {
public:
    ReportWriter(Output &out, const ReportOptions &options) : out_(out), options_(options) {}

    void write(const std::vector<Item> &items)
    {
        cover(items);
        std::vector<const Item *> area_items;
        for (const Item &item : items) {
            switch (item.kind) {
            case ItemKind::equipment: equipment_sheet(item); break;
            case ItemKind::component: component_sheet(item); break;
            case ItemKind::bulk_material: bulk_material_sheet(item); break;
            case ItemKind::area_bulk:
                area_items.push_back(&item);
                if (area_items.size() == area_items_per_page) {
                    area_bulk_page(area_items);
                    area_items.clear();
                }
                break;
            }
        }
        if (!area_items.empty())
            area_bulk_page(area_items);
        listing(items);
        job_data_sheet(items);
    }

private:
    void line(std::string_view text) { out_.line(text); }
    void blank() { out_.line(""); }

    // Every page begins with a line holding only the form feed, then the page header.
    void new_page()
    {
        line("\f");
        Row header;
        header.put(1, "QOR Project file: PLANT01");
        header.put(36, "EXAMPLE PROCESS PLANT - ITEM REPORT");
        header.put(92, "14-MAR-2024");
        header.put(110, "PAGE");
        header.right(121, std::to_string(++page_));
        line(header.str());
    }

    // "LABEL . . . . :  value", the colon in column 31.
    void field(std::string_view label, std::string_view value)
    {
        Row row;
        row.put(1, label);
        std::size_t column = label.size() + 3;  // dots on odd columns, one blank or two after the label
        if (column % 2 == 0)
            --column;
        for (; column < 30; column += 2)
            row.put(column, ".");
        row.put(31, ":");
        row.put(34, value);
        line(row.str());
    }

    void param(Rng &rng, const Param &p)
    {
        std::string value = fixed(rng.between(p.low, p.high), p.decimals);
        if (*p.unit != '\0')
            value += std::string(" ") + p.unit;
        field(p.label, value);
    }

    void cover(const std::vector<Item> &items)
    {
        std::size_t counts[4] = {};
        for (const Item &item : items)
            ++counts[static_cast<int>(item.kind)];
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

    void summary_row(std::string_view label, long long material, long long manhours, long long manpower)
    {
        Row row;
        row.put(1, label);
        row.put(20, ":");
        row.right(33, grouped(material));
        row.put(34, ":");
        row.right(43, grouped((manhours + 5) / 10));
        row.put(44, "MH");
        row.right(57, grouped(manpower));
        row.put(58, ":");
        row.right(66, fixed(material > 0 ? manpower * 100 / material : 0, 2));
        row.put(67, ":");
        line(row.str());
    }

    // The summary block: the heading, the item's own figures (the material figure of the sheet
    // stands between the first two colons of this line), its bulks and the direct cost line.
    void summary_block(const Item &item, std::string_view own_label)
    {
        blank();
        line(summary_heading);
        if (item.demolition) {
            summary_row("REMOVAL", item.material, item.manhours, item.manpower);
            blank();
            line(Row().put(1, "DEMOLITION COST").right(44, grouped(item.material + item.manpower)).str());
            blank();
            return;
        }
        Totals bulks = bulk_totals(item);
        Totals total{item.material, item.manhours, item.manpower};
        if (item.kind != ItemKind::bulk_material) {
            summary_row(own_label, item.material, item.manhours, item.manpower);
            if (!item.rows.empty()) {
                summary_row("ASSOCIATED BULKS", bulks.material, bulks.manhours, bulks.manpower);
                total = {item.material + bulks.material, item.manhours + bulks.manhours,
                         item.manpower + bulks.manpower};
            }
        } else {
            summary_row(own_label, bulks.material, bulks.manhours, bulks.manpower);
        }
        line("                    :-------------:-----------------------:--------:");
        summary_row("TOTAL DIRECT", total.material, total.manhours, total.manpower);
        blank();
        long long installed = total.material + total.manpower;
        Row direct;
        direct.put(1, "INSTALLED DIRECT COST");
        direct.right(44, grouped(installed));
        direct.put(47, "INST'L / MATERIAL");
        direct.right(72, fixed(total.material > 0 ? installed * 100 / total.material : 0, 2));
        line(direct.str());
        blank();
    }

    void nozzle_schedule(Rng &rng)
    {
        static const char *const sizes[] = {"1 IN", "2 IN", "3 IN", "4 IN", "6 IN", "8 IN", "12 IN", "24 IN"};
        static const char *const ratings[] = {"150 LB", "300 LB", "600 LB"};
        static const char *const services[] = {"FEED INLET",   "VAPOUR OUTLET",   "REFLUX RETURN", "LIQUID OUTLET",
                                               "DRAW-OFF",     "LEVEL GAUGE",     "PRESSURE GAUGE", "TEMPERATURE",
                                               "VENT",         "DRAIN",           "MANHOLE",        "STEAM OUT"};
        blank();
        line(" NOZZLE SCHEDULE");
        line(" ---------------");
        line(Row().put(1, "MARK").put(9, "SIZE").put(18, "RATING").put(28, "FACING").put(36, "SERVICE")
                 .put(54, "ELEVATION MM").str());
        for (int mark = 1; mark <= 85; ++mark) {  // the sheet text then runs to about 7,000 characters
            Row row;
            row.put(1, "N" + std::to_string(mark));
            row.put(9, sizes[rng.below(8)]);
            row.put(18, ratings[rng.below(3)]);
            row.put(28, rng.chance(80) ? "RF" : "RTJ");
            row.put(36, services[rng.below(12)]);
            row.right(66, grouped(rng.between(300, 58000)));
            line(row.str());
        }
    }

    void equipment_sheet(const Item &item)
    {
        const EquipmentType &type = equipment_types[item.type];
        Rng rng(item.seed);
        new_page();  // the header line stands four lines above the title
        blank();
        Row number_line;  // two lines above the title, the item number at column 47
        number_line.put(1, "EQUIPMENT SYMBOL: " + item.symbol);
        number_line.put(34, "ITEM NO.");
        number_line.put(47, std::to_string(item.number));
        number_line.put(60, "UNIT 0" + std::to_string(item.unit));
        line(number_line.str());
        blank();
        line(Row().put(14, "EQUIPMENT ITEM    DESIGN  DATA  SHEET").str());
        blank();
        field("ITEM SYMBOL", item.symbol);
        field("DESCRIPTION", item.description);
        field("EQUIPMENT TYPE", type.type);
        field("QUANTITY", "1");
        field("MATERIAL OF CONSTRUCTION", materials[rng.below(4)]);
        if (item.demolition)
            field("SCOPE", "DEMOLITION OF EXISTING ITEM");
        blank();
        line(" D E S I G N   D A T A");
        blank();
        for (const Param &p : type.params)
            param(rng, p);
        long long weight = std::max(item.material, rng.between(20000, 90000));  // one draw per statement
        weight /= rng.between(4, 9);
        field("WEIGHT, EMPTY", grouped(weight) + " KG");
        if (item.long_sheet)
            nozzle_schedule(rng);
        if (item.summary)
            summary_block(item, "EQUIPMENT");
        else
            blank();
    }

    void component_sheet(const Item &item)
    {
        Rng rng(item.seed);
        new_page();
        blank();
        Row number_line;  // two lines above the title, the item number at column 42
        number_line.put(1, "COMPONENT SYMBOL: " + item.symbol);
        number_line.put(30, "ITEM NO.");
        number_line.put(42, std::to_string(item.number));
        number_line.put(56, "UNIT 0" + std::to_string(item.unit));
        line(number_line.str());
        blank();
        line(Row().put(17, "COMPONENT  DATA  SHEET").str());
        blank();
        field("ITEM SYMBOL", item.symbol);
        field("DESCRIPTION", item.description);
        field("COMPONENT OF", item.parent);
        field("QUANTITY", std::to_string(1 + rng.below(4)));
        field("MATERIAL", materials[rng.below(4)]);
        field("WEIGHT, EACH", grouped(rng.between(20, 9000)) + " KG");
        field("DESIGN TEMPERATURE", std::to_string(rng.between(40, 400)) + " DEG C");
        if (item.summary)
            summary_block(item, "COMPONENT");
        else
            blank();
    }

    void bulk_material_sheet(const Item &item)
    {
        Rng rng(item.seed);
        new_page();
        blank();
        line(Row().put(15, "BULK MATERIAL    DESIGN  DATA  SHEET").str());
        blank();
        field("ITEM SYMBOL", item.symbol);
        field("DESCRIPTION", item.description);
        field("BULK CATEGORY", item.category->title);
        field("ORIGIN CODE", item.bulk_code);
        field("LINES IN BULK LISTING", std::to_string(item.rows.size()));
        field("UNIT", "0" + std::to_string(item.unit));
        field("DESIGN CODE", rng.chance(50) ? "PLANT STANDARD" : "CLIENT STANDARD");
        if (item.summary)
            summary_block(item, "BULK MATERIAL");
        else
            blank();
    }

    void area_bulk_page(const std::vector<const Item *> &items)
    {
        new_page();
        blank();
        line(Row().put(50, "A R E A   B U L K   R E P O R T").put(104, "UNIT 0" + std::to_string(items.front()->unit))
                 .str());
        blank();
        for (const char *heading : area_heading)
            line(heading);
        Totals page;
        for (const Item *item : items) {
            Rng rng(item->seed);
            Row row;  // origin in columns 2 to 8, the item number in columns 6 to 8
            row.put(2, item->category->origin);
            row.put(6, three_digits(item->number));
            row.put(10, item->symbol);
            row.put(21, item->description);
            row.put(48, "VAR");
            if (item->kind == ItemKind::area_bulk && item->category == &categories[bld])
                row.put(56, "FLOOR AREA " + grouped(rng.between(80, 4000)) + " M2");
            else
                row.put(56, "AREA " + grouped(rng.between(500, 60000)) + " M2");
            row.right(97, grouped(item->material));
            row.right(106, grouped((item->manhours + 5) / 10));
            row.right(116, grouped(item->manpower));
            row.right(130, grouped(item->material + item->manpower));  // total direct cost from column 117
            line(row.str());
            // Continuation lines begin with nine blanks: up to three kinds of the item's bulks.
            std::vector<const BulkEntry *> shown;
            for (const BulkRow &bulk : item->rows)
                if (shown.size() < 3 && std::find(shown.begin(), shown.end(), bulk.entry) == shown.end())
                    shown.push_back(bulk.entry);
            if (shown.empty())
                line(Row().put(21, "ALLOWANCE, NO DETAILED BULKS").str());
            for (const BulkEntry *entry : shown)
                line(Row().put(21, entry->item).put(56, entry->description).str());
            page.material += item->material;
            page.manhours += item->manhours;
            page.manpower += item->manpower;
        }
        line(area_rule);
        Row total;
        total.put(2, "PAGE TOTAL");
        total.right(97, grouped(page.material));
        total.right(106, grouped((page.manhours + 5) / 10));
        total.right(116, grouped(page.manpower));
        total.right(130, grouped(page.material + page.manpower));
        line(total.str());
    }

    std::string bulk_line(const Item &item, const BulkRow &row)
    {
        const BulkEntry &entry = *row.entry;
        Row text;
        text.put(2, entry.code);
        text.put(8, "01");
        text.put(12, item.bulk_code);  // columns 12 to 18, a digit at column 18
        text.put(20, row.id);
        text.put(28, entry.item);
        text.put(53, entry.material);
        text.put(59, entry.description);
        std::string_view unit = entry.unit;
        text.right(94, unit == "EA" ? fixed(row.quantity / 10, 0) : fixed(row.quantity, 1));
        text.put(95, unit);
        text.right(110, grouped(row.material));
        text.right(118, fixed(row.manhours, 1));
        text.right(127, grouped(row.manpower));
        return text.str();
    }

    void listing_page_top()
    {
        new_page();
        line(Row().put(41, "DETAILED BULK MATERIAL AND FIELD MANPOWER LISTING").str());
        for (const char *heading : listing_header)
            line(heading);
        blank();
    }

    // Whether, with pages of rows_per_page bulk lines, some item's lines continue on the next page.
    static bool continues_across_pages(const std::vector<const Item *> &runs, std::size_t rows_per_page)
    {
        std::size_t index = 0;
        for (const Item *item : runs) {
            std::size_t first = index;
            index += item->rows.size();
            if (first / rows_per_page != (index - 1) / rows_per_page)
                return true;
        }
        return false;
    }

    // The foot of a listing page: the closing rule and four more lines before the form feed.
    // The bulk reader looks five lines ahead from the first line of another code: from an item's
    // first line there are always at least five lines to the form feed, so the item before it
    // never reaches across the page break; from the closing rule the form feed is the fifth line,
    // so an item whose lines go on after the page header continues there.
    void listing_page_foot(const Totals &page)
    {
        line(listing_rule);
        blank();
        line(Row().put(2, "PAGE TOTAL").right(110, grouped(page.material)).right(118, grouped((page.manhours + 5) / 10))
                 .right(127, grouped(page.manpower)).str());
        line("  CT NO = CONTRACT NUMBER   MH = FIELD MANHOURS   ALL COSTS IN USD");
        blank();
    }

    void total_line(std::string_view label, std::string_view unit, std::string_view value)
    {
        Row row;
        row.put(2, label);
        std::size_t column = label.size() + 3;
        if (column % 2 == 1)
            ++column;
        for (; column < 50; column += 2)
            row.put(column, ".");
        row.put(52, unit);
        row.right(72, value);
        line(row.str());
    }

    void listing(const std::vector<Item> &items)
    {
        std::vector<const Item *> runs;
        Totals all;
        std::size_t lines = 0;
        for (const Item &item : items) {
            if (item.rows.empty())
                continue;
            runs.push_back(&item);
            Totals t = bulk_totals(item);
            all.material += t.material;
            all.manhours += t.manhours;
            all.manpower += t.manpower;
            lines += item.rows.size();
        }
        // Shorter pages until some item's lines continue on the next page.
        std::size_t rows_per_page = listing_rows_per_page;
        while (rows_per_page > 12 && !continues_across_pages(runs, rows_per_page))
            --rows_per_page;
        listing_page_top();
        std::size_t index = 0;
        Totals page;
        for (const Item *item : runs) {
            for (const BulkRow &row : item->rows) {
                if (index > 0 && index % rows_per_page == 0) {
                    listing_page_foot(page);
                    listing_page_top();
                    page = Totals();
                }
                line(bulk_line(*item, row));
                page.material += row.material;
                page.manhours += row.manhours;
                page.manpower += row.manpower;
                ++index;
            }
        }
        // The rule and five total lines: looking ahead from the rule the bulk reader does not
        // reach the next form feed, so the last item ends at the rule.
        line(listing_rule);
        total_line("TOTAL MATERIAL COST", "USD", grouped(all.material));
        total_line("TOTAL FIELD MANHOURS", "MH", grouped((all.manhours + 5) / 10));
        total_line("TOTAL MANPOWER COST", "USD", grouped(all.manpower));
        total_line("TOTAL DIRECT COST", "USD", grouped(all.material + all.manpower));
        total_line("NUMBER OF BULK LINES", "", grouped(static_cast<long long>(lines)));
    }

    // The page after the listing: its header is followed by the JOB  DATA  SHEET title.
    void job_data_sheet(const std::vector<Item> &items)
    {
        new_page();
        blank();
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

    Output &out_;
    const ReportOptions &options_;
    unsigned page_ = 0;
};

std::string csv_field(const std::string &text)
{
    if (text.find_first_of(",\"") == std::string::npos && !text.empty() && text.front() != ' ' &&
        text.back() != ' ')
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

void write_item_report(const std::vector<Item> &items, const ReportOptions &options, Output &out)
{
    ReportWriter(out, options).write(items);
}

void write_item_list(const std::vector<Item> &items, Output &out)
{
    out.line("number,name");
    for (const Item &item : items)
        out.line(std::to_string(item.number) + "," + csv_field(item.name));
}

}  // namespace rptlink::tools
