#include "sheet_writer.h"

#include <algorithm>
#include <span>
#include <string>

namespace rptlink::tools {

namespace {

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

// Whether, with pages of rows_per_page bulk lines, some item's lines continue on the next page.
bool continues_across_pages(const std::vector<const Item *> &runs, std::size_t rows_per_page)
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

}  // namespace

void SheetWriter::field(std::string_view label, std::string_view value)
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

void SheetWriter::param(Rng &rng, const Param &p)
{
    std::string value = fixed(rng.between(p.low, p.high), p.decimals);
    if (*p.unit != '\0')
        value += std::string(" ") + p.unit;
    field(p.label, value);
}

void SheetWriter::summary_row(std::string_view label, long long material, long long manhours, long long manpower)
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
void SheetWriter::summary_block(const Item &item, std::string_view own_label)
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

void SheetWriter::nozzle_schedule(const Item &item, Rng &rng)
{
    static const char *const sizes[] = {"1 IN", "2 IN", "3 IN", "4 IN", "6 IN", "8 IN", "12 IN", "24 IN"};
    static const char *const ratings[] = {"150 LB", "300 LB", "600 LB"};
    static const char *const services[] = {"FEED INLET",   "VAPOUR OUTLET",   "REFLUX RETURN", "LIQUID OUTLET",
                                           "DRAW-OFF",     "LEVEL GAUGE",     "PRESSURE GAUGE", "TEMPERATURE",
                                           "VENT",         "DRAIN",           "MANHOLE",        "STEAM OUT"};
    const std::string column_heading = Row().put(1, "MARK").put(9, "SIZE").put(18, "RATING").put(28, "FACING")
                                           .put(36, "SERVICE").put(54, "ELEVATION MM").str();
    blank();
    line(" NOZZLE SCHEDULE");
    line(" ---------------");
    line(column_heading);
    for (int mark = 1; mark <= 85; ++mark) {  // the sheet text then runs to about 7,000 characters
        if (nozzle_rows_per_page_ > 0 && mark > 1 && (mark - 1) % nozzle_rows_per_page_ == 0) {
            continued_equipment_page(item);
            line(column_heading);  // the first body line of the continued page
        }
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

// The first eleven lines after a continued page's page line repeat the sheet's heading: the
// page header, the number line with "(CONT)" in columns 65 to 70, the title and the item, and
// the schedule's heading.
void SheetWriter::continued_equipment_page(const Item &item)
{
    new_page();
    blank();
    line(Row().put(1, "EQUIPMENT SYMBOL: " + item.symbol).put(34, "ITEM NO.").put(47, std::to_string(item.number))
             .put(65, "(CONT)").str());
    blank();
    line(Row().put(14, "EQUIPMENT ITEM    DESIGN  DATA  SHEET").str());
    blank();
    field("ITEM SYMBOL", item.symbol);
    field("DESCRIPTION", item.description);
    blank();
    line(" NOZZLE SCHEDULE (CONTINUED)");
    line(" ---------------------------");
}

void SheetWriter::equipment_sheet(const Item &item)
{
    const EquipmentType &type = equipment_type(item.type);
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
    field("MATERIAL OF CONSTRUCTION", material_name(rng.below(4)));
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
        nozzle_schedule(item, rng);
    if (item.summary)
        summary_block(item, "EQUIPMENT");
    else
        blank();
}

void SheetWriter::component_sheet(const Item &item)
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
    field("MATERIAL", material_name(rng.below(4)));
    field("WEIGHT, EACH", grouped(rng.between(20, 9000)) + " KG");
    field("DESIGN TEMPERATURE", std::to_string(rng.between(40, 400)) + " DEG C");
    if (item.summary)
        summary_block(item, "COMPONENT");
    else
        blank();
}

void SheetWriter::bulk_material_sheet(const Item &item)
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

void SheetWriter::area_bulk_page(const std::vector<const Item *> &items)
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
        if (item->kind == ItemKind::area_bulk && is_buildings(item->category))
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

std::string SheetWriter::bulk_line(const Item &item, const BulkRow &row)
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

void SheetWriter::listing_page_top()
{
    new_page();
    line(Row().put(41, "DETAILED BULK MATERIAL AND FIELD MANPOWER LISTING").str());
    for (const char *heading : listing_header)
        line(heading);
    blank();
}

// The foot of a listing page: the closing rule and four more lines before the form feed.
// The bulk reader looks five lines ahead from the first line of another code: from an item's
// first line there are always at least five lines to the form feed, so the item before it
// never reaches across the page break; from the closing rule the form feed is the fifth line,
// so an item whose lines go on after the page header continues there.
void SheetWriter::listing_page_foot(const Totals &page)
{
    line(listing_rule);
    blank();
    line(Row().put(2, "PAGE TOTAL").right(110, grouped(page.material)).right(118, grouped((page.manhours + 5) / 10))
             .right(127, grouped(page.manpower)).str());
    line("  CT NO = CONTRACT NUMBER   MH = FIELD MANHOURS   ALL COSTS IN USD");
    blank();
}

void SheetWriter::total_line(std::string_view label, std::string_view unit, std::string_view value)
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

void SheetWriter::listing(const std::vector<Item> &items)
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

}  // namespace rptlink::tools
