/*
 * Generates the items of an estimate from a seed and writes their numbers and names as CSV.
 * Constant tables hold the bulk lines, categories and equipment types, and a cycle of twenty
 * entries decides the kind of an item from its number. make_items walks the numbers from 1
 * upwards, gives each item its own random stream, draws its name, figures and bulk rows, and links
 * components to equipment made before them. Rows and items keep pointers into the constant tables,
 * so reports can go from a row to its prices or from an item to its category. bulk_totals and
 * item_totals add the figures up again for the reports.
 */
#include "items.h"

#include <algorithm>
#include <string_view>

namespace rptlink::tools {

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
// This table and the next one belong to the area bulk categories; make_items reaches them through
// the categories sd and bld.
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

// Indexes into categories, in the same order as its entries. The enum is unscoped so that the
// cycle can store its values in an int beside equipment type indexes.
enum CategoryIndex { pip, pnt, civ, stl, inl, ins, elc, sd, bld };

// The prefix begins an item's symbol and the origin its bulk code: item 18 is BPT018 with the code
// "PNT 018". An origin may have seven characters less the digits of the largest number its items
// can take.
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

// The position in this table is an equipment type's identity: the cycle names types by index and
// Item::type stores it. Types with the letter E must stand before those with D, because a random
// choice of type relies on that split.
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
// Index of the first type with the letter D. Types 0 to 4 carry E, types 5 and 6 carry D, so this
// has to move when a type is inserted before the drums.
constexpr int first_drum_type = 5;

const char *const materials[] = {"CARBON STEEL", "STAINLESS STEEL 316L", "CARBON STEEL, 3 MM CA",
                                 "DUPLEX STAINLESS STEEL"};
// Item::type of a component is an index into this list, not into equipment_types.
const char *const component_names[] = {"IMPELLER",     "MECHANICAL SEAL", "TUBE BUNDLE",    "CHANNEL COVER",
                                       "TRAY SET",     "DEMISTER PAD",    "ELECTRIC MOTOR", "ANCHOR BOLT SET",
                                       "LUBE OIL SKID", "GEARBOX"};

// The cycle of kinds: one entry per item, item n takes entry (n - 1) modulo 20.
struct CycleEntry {
    char kind;          // E or D equipment, C component, A area bulk, B bulk material
    // Its meaning depends on kind: for E and D it indexes equipment_types, for A and B it indexes
    // categories.
    int variant;        // equipment type or category, -1 for one chosen by the seed
    bool summary;       // the sheet has a summary block
    bool demolition;    // ... with a DEMOLITION COST line instead of INSTALLED DIRECT COST
    bool long_sheet;    // the sheet holds a long nozzle schedule
    // The numbers behind "some" depend on the kind: 3 to 9 for equipment, 2 to 6 for components, 3
    // to 8 for area bulk and 4 to 10 for bulk material. A long run is 14 to 18 lines and applies
    // to equipment.
    int bulk_lines;     // 0 none, 1 some, 2 a long run
};

// Entry 0 serves items 1, 21, 41 and so on. Within the first twenty, item 2 has the long run of
// bulk lines, item 6 the demolition line, item 8 no summary and item 10 the long sheet, while
// items 4, 6, 8 and 12 have no bulk lines.
constexpr CycleEntry cycle[20] = {
    {'E', 0, true, false, false, 1},   {'E', 1, true, false, false, 2},  {'C', -1, true, false, false, 1},
    {'D', 5, true, false, false, 0},   {'A', sd, true, false, false, 1}, {'E', -1, true, true, false, 0},
    {'B', pip, true, false, false, 1}, {'C', -1, false, false, false, 0}, {'A', bld, true, false, false, 1},
    {'D', 6, true, false, true, 1},    {'B', elc, true, false, false, 1}, {'A', sd, true, false, false, 0},
    {'C', -1, true, false, false, 1},  {'B', civ, true, false, false, 1}, {'B', ins, true, false, false, 1},
    {'B', stl, true, false, false, 1}, {'A', bld, true, false, false, 1}, {'B', pnt, true, false, false, 1},
    {'E', 2, true, false, false, 1},   {'B', inl, true, false, false, 1},
};

// Derives an item's seed from the report's seed and its number alone, so item 7 does not depend on
// how many draws the items before it used.
std::uint64_t item_seed(std::uint64_t seed, unsigned number)
{
    Rng mixer(seed ^ (0xD1B54A32D192ED03ULL * number));
    // The first output is discarded; the second becomes the seed.
    mixer.next();
    return mixer.next();
}

// A bulk line's quantity, in tenths of its unit.
long long draw_quantity(Rng &rng, std::string_view unit)
{
    // Pieces are drawn as whole units and scaled to tenths, so a count has no fraction: a draw of
    // 7 gives 70. The other units may get a fractional quantity.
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

// Works in integers throughout. 12.5 M of the first pipe is quantity 125: material 125 * 38 / 10 =
// 475 USD, manhours 125 * 90 / 100 = 112 tenths of an hour, manpower 112 * 72 / 10 = 806 USD.
BulkRow make_row(Rng &rng, const BulkEntry &entry)
{
    BulkRow row;
    // Keeps the address, so the caller must pass an element of the constant tables and not a copy.
    // The category totals of the project report also recognise a row by this address.
    row.entry = &entry;
    row.id = std::string(1, entry.id_letter) + "-" + std::to_string(rng.between(1000, 9999));
    row.quantity = draw_quantity(rng, entry.unit);
    row.material = row.quantity * entry.unit_cost / 10;
    // Tenths of a unit times hundredths of an hour gives thousandths, hence the division by 100.
    // The minimum keeps small rows from costing no labour: one stud bolt gives 10 * 5 / 100 = 0,
    // which is raised to 1.
    row.manhours = std::max(1LL, row.quantity * entry.unit_hours / 100);
    row.manpower = row.manhours * hourly_rate / 10;
    return row;
}

// Bulk lines of an equipment item or a component: mostly piping, some of the other trades.
const BulkEntry &associated_entry(Rng &rng, bool equipment)
{
    // A percentage draw, compared with the thresholds from the top down. For equipment 95 and up
    // is paint, 90 to 94 civil, 80 to 89 insulation, 70 to 79 electrical, 55 to 69 instruments and
    // the rest piping.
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
        // Components use fewer trades: 85 and up is paint, 60 to 84 insulation, below that piping.
        table = paint;
    } else if (pick >= 60) {
        table = insulation;
    }
    // The reference is to an element of the constant table, so it outlives the local span.
    return table[rng.below(static_cast<std::uint32_t>(table.size()))];
}

// Right-justifies the text by padding on the left: "003" at width 6 becomes three blanks and
// "003". Text that is already as wide or wider comes back uncut.
std::string padded_right(std::string_view text, std::size_t width)
{
    return text.size() >= width ? std::string(text) : std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace

// The index must be the type of an equipment item, 0 to 6. A component's type counts in another
// list and can be larger.
const EquipmentType &equipment_type(int index) { return equipment_types[index]; }

// The modulo lets the caller pass any number, such as a raw random draw.
const char *material_name(std::uint32_t index) { return materials[index % std::size(materials)]; }

std::span<const Category> bulk_categories() { return categories; }

// Compares addresses, so it needs the pointer stored in an item or taken from bulk_categories, not
// one to a copied Category. A null pointer gives false.
bool is_buildings(const Category *category) { return category == &categories[bld]; }

// Items come out in number order, and asking for more items leaves the earlier ones as they were,
// since an item depends on the seed, its number and the equipment before it.
std::vector<Item> make_items(const ReportOptions &options)
{
    std::vector<Item> items;
    // Room for all items up front keeps push_back from reallocating. last_equipment points into
    // the vector and would dangle after a move.
    items.reserve(options.items);
    const Item *last_equipment = nullptr;
    for (unsigned n = 1; n <= options.items; ++n) {
        Rng rng(item_seed(options.seed, n));
        const CycleEntry &entry = cycle[(n - 1) % 20];
        char kind = entry.kind;
        int variant = entry.variant;
        // This test must come before the equipment test below: an area bulk entry above 99,999
        // first turns into equipment here and then into a component.
        if (kind == 'A' && n > max_area_bulk_number) {
            kind = 'E';
            // The variant held a category index, 7 or 8, which lies past the end of
            // equipment_types; -1 asks for a random type instead.
            variant = -1;
        }
        if (kind == 'B' && n > max_bulk_material_number)
            kind = 'C';
        if ((kind == 'E' || kind == 'D') && n > max_equipment_number)
            kind = 'C';

        Item item;
        item.number = n;
        // A separate seed for the text of the sheet, so that a writer can draw from it without
        // needing the state of this stream.
        item.seed = rng.next();
        // Ten consecutive items share a plant unit: items 1 to 10 are unit 1, items 81 to 90 unit
        // 9, and item 91 starts again at unit 1. The result stays a single digit.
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
            // The suffix follows the round of the cycle: item 1 gets "#1 A", item 21 "#2 A", item
            // 61 "#4 A" and item 81 "#1 A" again.
            if (&entry == &cycle[0])
                item.description += " #" + std::to_string(1 + n / 20 % 4) + " A";
            else if (rng.chance(30))
                item.description += " #" + std::to_string(1 + rng.below(4));
            // Seven characters: the digits, blanks up to the sixth, then the unit digit. Item 1
            // gives "001", three blanks and "1". The limit on equipment numbers keeps the digits
            // at five, so the subtraction cannot wrap around.
            item.bulk_code = digits + std::string(6 - digits.size(), ' ') + std::to_string(item.unit);
            // A demolition item has labour but no material cost of its own.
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
            // The nearest equipment item before this one, whatever its type: item 8 belongs to
            // item 6. The name is copied, so the component does not depend on the pointer later.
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
            // Fills up to seven characters whatever the origin's length: "SD" leaves five places
            // for the digits, "BLD" leaves four.
            item.bulk_code = origin + padded_right(digits, 7 - origin.size());
            bulk_lines = entry.bulk_lines == 0 ? 0 : kind == 'A' ? rng.between(3, 8) : rng.between(4, 10);
            for (std::size_t i = 0; i < bulk_lines; ++i) {
                const auto &table = item.category->entries;
                item.rows.push_back(make_row(rng, table[rng.below(static_cast<std::uint32_t>(table.size()))]));
            }
            // Without rows there is nothing to add up, so the figures are drawn directly. In the
            // cycle this is the twelfth entry, the site item with no bulk lines.
            if (item.rows.empty()) {
                item.material = rng.between(20000, 400000);
                item.manhours = rng.between(2000, 40000);
                item.manpower = item.manhours * hourly_rate / 10;
            }
            // With rows the figures start at zero and become the sums of the rows.
            for (const BulkRow &row : item.rows) {
                item.material += row.material;
                item.manhours += row.manhours;
                item.manpower += row.manpower;
            }
        }
        item.name = item.symbol + " " + item.description;
        // The item is moved from here on, which is why the next test reads items.back().
        items.push_back(std::move(item));
        if (items.back().kind == ItemKind::equipment)
            last_equipment = &items.back();
    }
    return items;
}

Totals bulk_totals(const Item &item)
{
    Totals totals;
    for (const BulkRow &row : item.rows)
        totals += Totals{row.material, row.manhours, row.manpower};
    return totals;
}

Totals item_totals(const Item &item)
{
    Totals totals = bulk_totals(item);
    // A bulk material item's own figures are already the sum of its rows, so adding them would
    // count the rows twice: rows of 475 and 25 USD give 500, not 1,000.
    if (item.kind != ItemKind::bulk_material)
        totals += Totals{item.material, item.manhours, item.manpower};
    return totals;
}

// Quotes text that holds a comma or a quote, is empty, or begins or ends with a blank, and returns
// other text unchanged. The name of item 19, E019 COOLER, AIR FIN, is quoted for its comma.
std::string csv_field(const std::string &text)
{
    // The test for empty text must precede front() and back(), which are undefined on an empty
    // string.
    if (text.find_first_of(",\"") == std::string::npos && !text.empty() && text.front() != ' ' &&
        text.back() != ' ')
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside the field is written twice, the usual CSV escape.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void write_item_list(const std::vector<Item> &items, Output &out)
{
    out.line("number,name");
    for (const Item &item : items)
        out.line(std::to_string(item.number) + "," + csv_field(item.name));
}

}  // namespace rptlink::tools
