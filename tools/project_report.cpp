// Writes a project report. In file order:
//
//   title page
//   the heading page: the contract structure, or the table of contents
//   contents pages: entries on every second line below the PAGE column heading; a contents
//     page starts with a page line and eight heading lines (seven in the list of report
//     groups); their page lines never hold a "1"
//   project chapters: the nine chapters of the fixed table (table of contents), or eight
//     chapters found through the contents, the first of one page (contract structure)
//   contract reports (contract structure): two contracts and the summaries by report group,
//     each starting with a page whose four lines after the page line are empty
//   per report group: its equipment list (pages "R", "RA", ...: a block framed by rules per
//     item, area bulk report pages for its area bulk items) and its cost summary (pages
//     "R.04", ...); the groups' page numbers R follow each other
//   lettered appendices: design data sheets (with continued pages and the component
//     design-data table), the detailed bulk listing, the bulk summaries (by group, by contract
//     in the contract structure, total), the major account summary and the units of measure;
//     an appendix's first page line holds nothing but the form feed, the others its tag
//     ("A - 2")
//   input statistics, with the title card "2*  T 1" among the first lines and the end line
//   bar charts
//
// Page numbers stand in the page lines from column 100 on, after a text without digits.
#include "project_report.h"

#include <algorithm>
#include <string_view>

#include "sheet_writer.h"

namespace rptlink::tools {

namespace {

constexpr std::size_t lines_per_page = 56;  // after the page line
// Entries stand on every second line, so a page of ten takes about twenty lines below its
// headings, well under a full page.
constexpr std::size_t contents_entries_per_page = 10;
constexpr int nozzle_rows_per_page = 30;
// The item number of an equipment list block and of a component design-data block stands in
// the four columns after the dash.
constexpr unsigned largest_block_number = 9999;

// One blank and 127 signs, 128 columns in all.
const std::string rule = " " + std::string(127, '=');

constexpr std::string_view component_table_heading =
    " :ORIGIN : ITEM TYPE :         I T E M         :--------------------- D E S I G N   D A T A --------------------:";
// Stops the build if an edit changes the heading's width.
static_assert(component_table_heading.size() == 113);

// Used in rotation, so the ninth group is a PROCESS UNIT again; the area number before it tells
// the two apart.
const char *const group_descriptions[] = {"PROCESS UNIT", "UTILITIES",    "OFFSITES",   "TANK FARM",
                                          "BUILDINGS",    "PIPE RACK",    "FLARE SYSTEM", "COOLING WATER"};

struct Contract {
    const char *code;
    const char *title;
};
// The number of contracts shifts the page numbers of the report groups, because each contract
// report takes a number of its own.
const Contract contracts[] = {{"C-01", "PROCESS UNITS"}, {"C-02", "OFFSITES AND UTILITIES"}};

// "A" for 1, "Z" for 26, "AA" for 27: the suffix of a section's further pages.
std::string letters(unsigned n)
{
    std::string text;
    // There is no digit for zero, hence the n - 1: for 28 the remainder of 27 gives "B", and 27 /
    // 26 = 1 then gives "A" in front, so "AB". Zero yields an empty text.
    for (; n > 0; n = (n - 1) / 26)
        text.insert(text.begin(), static_cast<char>('A' + (n - 1) % 26));
    return text;
}

// Page numbers of the contents: small roman numerals, which hold no digit.
std::string roman(unsigned n)
{
    // Must stay in descending order with the subtractive pairs in their places, because the loop
    // takes the largest value that fits: 14 becomes "x" and then "iv".
    static const std::pair<unsigned, const char *> numerals[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string text;
    for (const auto &[value, numeral] : numerals)
        for (; n >= value; n -= value)
            text += numeral;
    return text;
}

// Pads with zeros on the left, 7 becoming "0007". A longer number passes through whole, and the
// size test keeps the subtraction from wrapping around.
std::string four_digits(unsigned value)
{
    std::string digits = std::to_string(value);
    return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// Takes the row by value: the caller fills in the label, and the figures are added to this copy.
std::string cost_columns(Row row, const Totals &t)
{
    row.right(74, grouped(t.material));
    // Manhours are held in tenths and rounded to whole hours: 124 prints as 12, 125 as 13.
    // Manpower is money and is printed as it is.
    row.right(86, grouped((t.manhours + 5) / 10));
    row.right(100, grouped(t.manpower));
    row.right(114, grouped(t.material + t.manpower));
    return row.str();
}

// A heading's start is the right edge of its figures less its own length, 8 letters for MATERIAL
// and 12 for TOTAL DIRECT. The edges 74, 86, 100 and 114 must match those in cost_columns.
const std::string cost_heading =
    Row().put(74 - 8, "MATERIAL").put(86 - 8, "MANHOURS").put(100 - 8, "MANPOWER").put(114 - 12, "TOTAL DIRECT").str();

struct Group {
    std::string name;
    unsigned reference = 0;       // its first page number
    // Chooses between the two forms of the contents entry, "- 12" or "12".
    bool reference_after_dash = true;
    // Index into contracts.
    std::size_t contract = 0;
    // Pointers into the caller's item vector, which must not change while the report is written.
    std::vector<const Item *> items;
    Totals totals;
};

// One entry of the contents.
struct ContentsEntry {
    std::string line;
    // A contents page that starts with a group entry has one heading line less.
    bool group = false;
};

// Writes the whole report in one pass from the constructor's groups and totals. Page breaks take
// two routes: paged and the local helpers count their own lines, while SheetWriter and the
// appendix tables call next_page_, which the current section sets to its own numbering. Items,
// options and output are held by reference and must outlive the writer.
class ProjectReportWriter {
public:
    // The callback given to the sheet writer looks up next_page_ when it is called, so a section
    // can switch the numbering by assigning that member. It captures this, so the object must stay
    // where it was built.
    ProjectReportWriter(const std::vector<Item> &items, const ProjectOptions &options, Output &out)
        : items_(items), options_(options), out_(out), sheets_(out, [this] { next_page_(); })
    {
        // Has to be set before make_groups, which picks the first group's page number by layout.
        contract_layout_ = options.layout == ProjectLayout::contract_structure;
        sheets_.set_continued_pages(nozzle_rows_per_page);
        make_groups();
    }

    // The contents are printed before the pages they refer to, so their numbers come from fixed
    // tables and from make_groups. Changing the order of the sections here means changing those
    // numbers too.
    void write()
    {
        title_page();
        heading_and_contents();
        chapters();
        if (contract_layout_)
            contract_reports();
        for (const Group &group : groups_)
            report_group(group);
        appendices();
        input_statistics();
        bar_charts();
    }

private:
    // ---- pages
    void line(std::string_view text) { out_.line(text); }
    void blank(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            out_.line("");
    }

    // The form feed stands before the row, so the columns count from the character after it. An
    // empty section or number leaves its part out. Section texts should hold no digits, since the
    // page number is the one number expected in this line.
    static std::string page_line(std::string_view section, std::string_view number)
    {
        Row row;
        row.put(1, "EXAMPLE PROCESS PLANT").put(26, "PROJECT REPORT");
        if (!section.empty())
            row.put(44, section);
        if (!number.empty())
            row.put(100, "PAGE").right(118, number);
        return "\f" + row.str();
    }

    // Takes one line, which the callers count as used.
    void page_header()
    {
        line(Row().put(1, "QOR Project file: PLANT01").put(36, "EXAMPLE PROCESS PLANT - PROJECT REPORT")
                 .put(92, "14-MAR-2024").str());
    }

    // A page of the report's body: its page line with the number, then the page header.
    void body_page(const std::string &number)
    {
        line(page_line({}, number));
        page_header();
    }

    // The first page of a contract report or a report group: four empty lines after its page
    // line (a contract report ends at such a page).
    void section_first_page(const std::string &number)
    {
        line(page_line({}, number));
        blank(4);
    }

    // Writes lines over pages numbered first, first + "A", first + "B", ...; each further page
    // repeats the heading lines.
    void paged(const std::string &first, bool section_start, const std::vector<std::string> &heading,
               const std::vector<std::string> &lines)
    {
        // Number of pages started so far, which also selects the letter: with first "3" the pages
        // are 3, 3A, 3B.
        unsigned page = 0;
        std::size_t used = 0;
        // Starts a page and sets the number of lines already used on it. With the five lines of a
        // chapter heading, a section's first page has 56 - 9 = 47 lines left and another page 56 -
        // 6 = 50. An empty list of lines still gets one page.
        auto start = [&] {
            const std::string number = page == 0 ? first : first + letters(page);
            if (page == 0 && section_start) {
                section_first_page(number);
                used = 4;
            } else {
                body_page(number);
                used = 1;
            }
            ++page;
            for (const std::string &text : heading)
                line(text);
            used += heading.size();
        };
        start();
        for (const std::string &text : lines) {
            // A lone form feed among the lines asks for a new page and is not printed. If the page
            // is full at that moment too, one new page serves both.
            if (text == "\f" || used >= lines_per_page) {
                start();
                if (text == "\f")
                    continue;
            }
            line(text);
            ++used;
        }
    }

    // ---- the items in report groups
    void make_groups()
    {
        // At least one group, even with no items or a request for zero, because the contents read
        // groups_.front(). No more groups than items, so with items present none is empty.
        const std::size_t count = std::max<std::size_t>(1, std::min<std::size_t>(options_.groups, items_.size()));
        // The first number after the sections before the groups: 9 + 2 + 1 = 12 in the contract
        // structure, where 9 and 10 are contracts and 11 the summaries, and 11 in the table of
        // contents, whose chapters end at 10.01.
        const unsigned first_reference = contract_layout_ ? 9 + static_cast<unsigned>(std::size(contracts)) + 1 : 11;
        for (std::size_t g = 0; g < count; ++g) {
            Group group;
            group.name = "AREA " + three_digits(static_cast<unsigned>(g + 1)) + "  " +
                         group_descriptions[g % std::size(group_descriptions)];
            group.reference = first_reference + static_cast<unsigned>(g);
            // The third, sixth and every further third group is printed without the dash, so both
            // forms occur once there are three groups.
            group.reference_after_dash = g % 3 != 2;
            // Splits the groups into consecutive runs, one per contract: with three groups the
            // first two go to contract 0 and the third to contract 1. With a single group the
            // second contract stays empty.
            group.contract = g * std::size(contracts) / count;
            // Consecutive slices that leave no item out: 20 items in 3 groups are cut at 6 and 13,
            // giving 6, 7 and 7. Multiplying before dividing spreads the remainder.
            for (std::size_t i = g * items_.size() / count; i < (g + 1) * items_.size() / count; ++i) {
                group.items.push_back(&items_[i]);
                group.totals += item_totals(items_[i]);
            }
            total_ += group.totals;
            groups_.push_back(std::move(group));
        }
    }

    // ---- title page, heading page and contents
    void title_page()
    {
        line("\f");
        blank(8);
        line(Row().put(40, "P R O J E C T   R E P O R T").str());
        blank();
        line(Row().put(40, "EXAMPLE PROCESS PLANT").str());
        line(Row().put(40, "GULF COAST EXPANSION").str());
        blank(3);
        sheets_.field("PROJECT FILE", "PLANT01");
        sheets_.field("ESTIMATE DATE", "14-MAR-2024");
        sheets_.field("CURRENCY", "USD");
        sheets_.field("SEED", std::to_string(options_.items.seed));
        sheets_.field("ITEMS", std::to_string(items_.size()));
        // The number of groups made, which can differ from the number asked for.
        sheets_.field("REPORT GROUPS", std::to_string(groups_.size()));
        sheets_.field("CONTENTS", contract_layout_ ? "CONTRACT STRUCTURE" : "TABLE OF CONTENTS");
    }

    static std::string entry_line(std::string_view title, std::string_view page)
    {
        Row row;
        row.put(2, title);
        if (!page.empty())
            row.put(59, page);
        return row.str();
    }

    // Starts one column to the right of the chapter pages. Page 12 appears as "- 12" or, for every
    // third group, as "12".
    std::string group_entry_line(const Group &group) const
    {
        const std::string reference = std::to_string(group.reference);
        return Row().put(2, group.name).put(60, group.reference_after_dash ? "- " + reference : reference).str();
    }

    // Lists the sections in the order in which write prints them. Contracts have no page of their
    // own here; the entry above them gives page 9, where contract_reports starts.
    std::vector<ContentsEntry> contents_entries() const
    {
        std::vector<ContentsEntry> entries;
        for (const auto &[title, page] : chapters_by_page())
            entries.push_back({entry_line(title, page)});
        if (contract_layout_) {
            entries.push_back({entry_line("REPORTS BY CONTRACT", "9")});
            for (const Contract &contract : contracts)
                entries.push_back({entry_line("CONTRACT " + std::string(contract.code) + " " + contract.title, {})});
            // The line ends after the title's blank: the whole title with it is the entry's name.
            entries.push_back({"  SUMMARIES BY REPORT GROUP "});
        }
        // Points to the first group's page, which the first group entry then repeats.
        entries.push_back({entry_line("EQUIPMENT AND BULK MAT'L BY REPORT GROUP", std::to_string(groups_.front().reference))});
        for (const Group &group : groups_)
            entries.push_back({group_entry_line(group), true});
        return entries;
    }

    void contents_column_heading() { line(Row().put(2, "SECTION").put(59, "PAGE").str()); }

    // The contents pages count on in roman numerals from the heading page. In the contract
    // structure page i holds the contracts and page ii starts the contents; otherwise the contents
    // start on page i.
    void heading_and_contents()
    {
        unsigned contents_page = 1;
        line(page_line(contract_layout_ ? "CONTRACT STRUCTURE" : "CONTENTS", roman(contents_page++)));
        if (contract_layout_) {
            line(Row().put(40, "C O N T R A C T    S T R U C T U R E").str());
            blank();
            line(Row().put(2, "PLANT01").put(12, "EXAMPLE PROCESS PLANT").str());
            for (std::size_t c = 0; c < std::size(contracts); ++c) {
                // Builds "AREA 001 TO AREA 003": the first eight characters keep the first area,
                // and each further group replaces what follows them with its own area.
                std::string areas;
                for (const Group &group : groups_)
                    if (group.contract == c)
                        areas = areas.empty() ? group.name.substr(0, 8) : areas.substr(0, 8) + " TO " + group.name.substr(0, 8);
                line(Row().put(6, contracts[c].code).put(12, contracts[c].title).put(40, areas.empty() ? "NO AREAS" : areas).str());
            }
            line(page_line("CONTENTS", roman(contents_page++)));
            line(Row().put(40, "TABLE OF CONTENTS").str());
        } else {
            line(Row().put(40, "T A B L E    O F    C O N T E N T S").str());
        }
        blank();
        contents_column_heading();
        std::size_t on_page = 0;
        // In the table of contents the nine chapters and the group heading fill the first page, so
        // the next one starts with a group. In the contract structure the second page starts with
        // contract C-02 and a third with the eighth group.
        for (const ContentsEntry &entry : contents_entries()) {
            if (on_page == contents_entries_per_page) {
                // The separator is the next page's page line; its heading lines follow.
                line(page_line("CONTENTS", roman(contents_page++)));
                page_header();
                blank();
                line(" TABLE OF CONTENTS (CONTINUED)");
                blank();
                contents_column_heading();
                blank();
                line("  -------");
                if (!entry.group)  // eight heading lines above an entry, seven above a group entry
                    blank();
                // Zero, because the entry below is counted right after it is printed.
                on_page = 0;
            } else {
                blank();
            }
            line(entry.line);
            ++on_page;
        }
    }

    // ---- chapters
    struct Chapter {
        std::string title;
        std::string page;
    };

    // The titles are also the keys by which chapter_lines finds a chapter's content, so a title
    // has to be changed in both places. The numbers end before the page where the contracts or
    // groups begin.
    std::vector<Chapter> chapters_by_page() const
    {
        if (contract_layout_)
            return {{"MASTER SUMMARY", "1"},        {"PROJECT DATA SHEET", "2"},    {"COA SUMMARY", "3"},
                    {"FIELD MANPOWER", "4"},        {"SCHEDULE AND CASHFLOW", "5"}, {"ENGINEERING", "6"},
                    {"CONSTRUCTION OVERHEAD", "7"}, {"EQUIPMENT RENTAL", "8"}};
        return {{"MASTER SUMMARY", "1"},           {"PROJECT DATA SHEET", "1.01"}, {"COA SUMMARY", "1.04"},
                {"SUMMARY OF REPORT GROUPS", "2"}, {"FIELD MANPOWER", "7"},       {"SCHEDULE + CASHFLOW", "8"},
                {"ENGINEERING", "9"},              {"CONSTRUCTION OVERHEAD", "10"}, {"EQUIPMENT RENTAL", "10.01"}};
    }

    // Five lines, the last being the cost column heading. paged counts them by the vector's size,
    // so lines can be added here without adjusting a constant.
    std::vector<std::string> chapter_heading(const std::string &title) const
    {
        return {"", Row().put(1, title).str(), Row().put(1, std::string(title.size(), '-')).str(), "", cost_heading};
    }

    // Adds up the bulk rows of all items that come from one category's table, whatever the kind of
    // the item that holds them.
    Totals category_totals(const Category &category) const
    {
        Totals t;
        // A row is matched by where its entry pointer lies, between the table's first element and
        // its end. This needs one table per category and rows that point at the tables themselves.
        const BulkEntry *first = category.entries.data();
        for (const Item &item : items_)
            for (const BulkRow &row : item.rows)
                if (row.entry >= first && row.entry < first + category.entries.size())
                    t += Totals{row.material, row.manhours, row.manpower};
        return t;
    }

    // A percentage of the whole project's figures, rounded down: 35 percent of 1,050 is 367. The
    // percentage may exceed 100.
    std::string share_line(std::string_view label, long long percent) const
    {
        return cost_columns(Row().put(2, label), Totals{total_.material * percent / 100, total_.manhours * percent / 100,
                                                        total_.manpower * percent / 100});
    }

    // Chosen by title. The lines go to paged, so a form feed among them forces a new page.
    std::vector<std::string> chapter_lines(const std::string &title) const
    {
        std::vector<std::string> lines;
        if (title == "MASTER SUMMARY") {
            // Indexed by the value of ItemKind; the labels below must keep the order of its
            // enumerators.
            Totals by_kind[4];
            for (const Item &item : items_)
                by_kind[static_cast<int>(item.kind)] += item_totals(item);
            const char *labels[] = {"EQUIPMENT", "COMPONENTS", "AREA BULKS", "BULK MATERIALS"};
            for (int k = 0; k < 4; ++k)
                lines.push_back(cost_columns(Row().put(2, labels[k]), by_kind[k]));
            lines.push_back(cost_columns(Row().put(2, "TOTAL DIRECT COST"), total_));
            lines.push_back(share_line("INDIRECTS", 35));
            // The direct cost plus the 35 percent of indirects above, so the two percentages must
            // change together.
            lines.push_back(share_line("TOTAL PROJECT COST", 135));
        } else if (title == "PROJECT DATA SHEET") {
            // The form feed in the middle puts the design basis on a second page, 1.01A in the
            // table of contents and 2A in the contract structure.
            lines = {" PROJECT . . . . . . . . . . . : EXAMPLE PROCESS PLANT", " CLIENT  . . . . . . . . . . . : EXAMPLE CHEMICALS",
                     " LOCATION  . . . . . . . . . . : GULF COAST", " ESTIMATE CLASS  . . . . . . . : THREE",
                     "\f", " DESIGN BASIS", " ------------", " SITE CONDITIONS . . . . . . . : LEVEL, NO ROCK",
                     " LABOUR RATE . . . . . . . . . : " + std::to_string(hourly_rate) + " USD/MH"};
        } else if (title == "COA SUMMARY") {
            // The account code shown is that of the first entry in the category's table.
            for (const Category &category : bulk_categories())
                lines.push_back(cost_columns(Row().put(2, category.entries.front().code).put(8, category.title),
                                             category_totals(category)));
        } else if (title == "SUMMARY OF REPORT GROUPS") {
            for (const Group &group : groups_)
                lines.push_back(cost_columns(Row().put(2, group.name), group.totals));
            lines.push_back(cost_columns(Row().put(2, "TOTAL"), total_));
            if (groups_.size() < lines_per_page / 2)
                lines.push_back("\f");  // a second page even when the groups fit on one
            lines.push_back(" THE REPORT GROUPS FOLLOW IN THE ORDER OF THEIR AREA NUMBERS.");
        } else if (title == "FIELD MANPOWER") {
            const char *crafts[] = {"CIVIL", "STEEL ERECTION", "MECHANICAL", "PIPING", "ELECTRICAL", "INSTRUMENTS", "INSULATION", "PAINTING"};
            // Percentages that add up to 100. Dividing by 1000 applies the percentage and turns
            // tenths into hours: 5,000 tenths at 30 percent give 150 hours.
            const long long shares[] = {12, 8, 18, 30, 12, 10, 6, 4};
            for (int c = 0; c < 8; ++c)
                lines.push_back(Row().put(2, crafts[c]).right(86, grouped(total_.manhours * shares[c] / 1000)).str());
        } else if (title == "SCHEDULE + CASHFLOW" || title == "SCHEDULE AND CASHFLOW") {
            // Cumulative cost that grows with the square of the month: month 6 shows 36 / 144, a
            // quarter of the total, and month 12 all of it.
            for (int month = 1; month <= 12; ++month)
                lines.push_back(Row().put(2, "MONTH " + std::to_string(month))
                                    .right(114, grouped((total_.material + total_.manpower) * month * month / 144)).str());
        } else if (title == "ENGINEERING") {
            lines = {share_line("PROCESS ENGINEERING", 2), share_line("DETAIL ENGINEERING", 6), share_line("PROCUREMENT", 1)};
        } else if (title == "CONSTRUCTION OVERHEAD") {
            lines = {share_line("SITE SUPERVISION", 4), share_line("TEMPORARY FACILITIES", 2), share_line("CONSUMABLES", 1)};
        } else {
            // Meant for EQUIPMENT RENTAL, but a title that matches none of the tests above ends up
            // here too.
            lines = {share_line("CRANES", 2), share_line("SCAFFOLDING", 1), share_line("SMALL TOOLS", 1)};
        }
        return lines;
    }

    void chapters()
    {
        for (const auto &[title, page] : chapters_by_page())
            paged(page, false, chapter_heading(title), chapter_lines(title));
    }

    // ---- contract reports
    void contract_reports()
    {
        // Must agree with the "9" in the contents and with the first group's number in
        // make_groups. After the loop it is 11, the page of the summaries.
        unsigned page = 9;
        for (std::size_t c = 0; c < std::size(contracts); ++c) {
            std::vector<std::string> lines;
            Totals t;
            for (const Group &group : groups_)
                if (group.contract == c) {
                    lines.push_back(cost_columns(Row().put(2, group.name), group.totals));
                    t += group.totals;
                }
            // Each group belongs to one contract, so the contract totals add up to the project's
            // direct cost. A contract without groups still gets its page, with a total of zero.
            lines.push_back(cost_columns(Row().put(2, "CONTRACT TOTAL"), t));
            const std::string title = "CONTRACT " + std::string(contracts[c].code) + " " + contracts[c].title;
            paged(std::to_string(page++), true, chapter_heading(title), lines);
        }
        std::vector<std::string> lines;
        for (const Group &group : groups_)
            lines.push_back(cost_columns(Row().put(2, group.name).put(30, contracts[group.contract].code), group.totals));
        lines.push_back(cost_columns(Row().put(2, "TOTAL"), total_));
        // Starts like a contract report, with four empty lines, which also mark where the last
        // contract ends.
        paged(std::to_string(page), true, chapter_heading("SUMMARIES BY REPORT GROUP"), lines);
    }

    // ---- report groups
    static const char *block_prefix(const Item &item)
    {
        return item.kind == ItemKind::equipment ? "EQP" : item.kind == ItemKind::component ? "CMP" : "BLK";
    }

    // The first line of an item's block: the item number in the four columns after the dash.
    static Row dash_line(const Item &item)
    {
        Row row;
        row.put(2, block_prefix(item));
        // Item 7 gives "BLK-0007" or the like. A longer number starts in the same column, and even
        // six digits end before column 12, where the callers put their text.
        if (item.number <= largest_block_number)
            row.put(5, "-").put(6, four_digits(item.number));
        else
            row.put(6, std::to_string(item.number));  // too long for the field: no dash, no link
        return row;
    }

    // Prints the equipment list, then the area bulk pages, then the cost summary. The first two
    // share one run of page letters, while the summary has a number of its own ending in .04.
    void report_group(const Group &group)
    {
        const std::string reference = std::to_string(group.reference);
        unsigned page = 0;
        // Used directly for the list and later through next_page_ for the area bulk pages, so the
        // letters go on from one to the other: 12, 12A, 12B.
        auto next_equipment_page = [&] {
            const std::string number = page == 0 ? reference : reference + letters(page);
            if (page++ == 0)
                section_first_page(number);
            else
                body_page(number);
        };
        const std::vector<std::string> table_heading = {
            rule, " :ORIGIN  : ITEM SYMBOL AND DESCRIPTION                 : ITEM TYPE                 : UNIT  :",
            " :        :                                             :                           :       :",
            " :        :            C O S T S   I N   U S D          :                           :       :", rule};
        next_equipment_page();
        line(Row().put(1, "EQUIPMENT LIST - REPORT GROUP " + group.name).str());
        blank();
        // Four empty lines, the title and a blank; the five lines of the table heading are added
        // below.
        std::size_t used = 6;
        for (const std::string &text : table_heading)
            line(text);
        used += table_heading.size();
        // Area bulk items are set aside here and printed on pages of their own after the list.
        std::vector<const Item *> area_items;
        for (const Item *item : group.items) {
            if (item->kind == ItemKind::area_bulk) {
                area_items.push_back(item);
                continue;
            }
            // A block is five lines and is not split over two pages. The first page has used 11
            // lines, so nine blocks fill it to exactly 56.
            if (used + 5 > lines_per_page) {
                next_equipment_page();
                blank();
                for (const std::string &text : table_heading)
                    line(text);
                used = 2 + table_heading.size();
            }
            const Totals t = item_totals(*item);
            const char *type = item->kind == ItemKind::equipment   ? equipment_type(item->type).type
                               : item->kind == ItemKind::component ? "COMPONENT"
                                                                   : item->category->title;
            // The name is cut at 42 characters so that it ends before the type at column 57. The
            // unit is a single digit from 1 to 9, hence the fixed 0 before it.
            line(dash_line(*item).put(12, item->name.substr(0, 42)).put(57, type).put(85, "UNIT 0" + std::to_string(item->unit)).str());
            line(Row().put(12, "MATERIAL").right(50, grouped(t.material)).str());
            line(Row().put(12, "FIELD MANPOWER").right(36, grouped((t.manhours + 5) / 10) + " MH").right(50, grouped(t.manpower)).str());
            line(Row().put(12, "TOTAL DIRECT COST").right(50, grouped(t.material + t.manpower)).str());
            line(rule);
            used += 5;
        }
        // The stored function refers to the local variables reference and page, so it may be
        // called only while this method runs. The next group or appendix_cover assigns a new one
        // before the sheet writer is used again.
        next_page_ = next_equipment_page;
        // Hands the items over in slices of at most area_items_per_page; the last slice may be
        // shorter. A group without area bulk items prints none of these pages.
        for (std::size_t i = 0; i < area_items.size(); i += area_items_per_page)
            sheets_.area_bulk_page(std::vector<const Item *>(
                area_items.begin() + static_cast<std::ptrdiff_t>(i),
                area_items.begin() + static_cast<std::ptrdiff_t>(std::min(i + area_items_per_page, area_items.size()))));

        std::vector<std::string> lines;
        Totals by_kind[4];
        for (const Item *item : group.items)
            by_kind[static_cast<int>(item->kind)] += item_totals(*item);
        const char *labels[] = {"EQUIPMENT", "COMPONENTS", "AREA BULKS", "BULK MATERIALS"};
        for (int k = 0; k < 4; ++k)
            lines.push_back(cost_columns(Row().put(2, labels[k]), by_kind[k]));
        lines.push_back(cost_columns(Row().put(2, "REPORT GROUP TOTAL"), group.totals));
        // The cost summary pages after the first add a letter to the full number, such as 12.04A.
        paged(reference + ".04", false, chapter_heading("COST SUMMARY - REPORT GROUP " + group.name), lines);
    }

    // ---- appendices
    // The appendix's first page: a page line with nothing after the form feed, three empty
    // lines, the heading and, two lines below it, the title. Its further pages carry its tag.
    void appendix_cover(char letter, std::string_view title, std::size_t title_column = 40)
    {
        line("\f");
        blank(3);
        line(Row().put(56, "APPENDIX " + std::string(1, letter)).str());
        blank();
        line(Row().put(title_column, title).str());
        blank(2);
        appendix_letter_ = letter;
        // The cover counts as page 1 although it shows no number, so the first page started
        // through next_page_ is tagged 2.
        appendix_page_ = 1;
        // Captures this and reads the letter and page from members, so it stays valid after the
        // method returns, until the next appendix replaces it.
        next_page_ = [this] {
            line(page_line({}, std::string(1, appendix_letter_) + " - " + std::to_string(++appendix_page_)));
            page_header();
        };
    }

    // Needs a preceding appendix_cover, whose next_page_ supplies the tagged pages. The title and
    // heading are repeated on each page, which leaves 51 lines for the table. An empty list prints
    // nothing at all.
    void appendix_table(const std::string &title, const std::vector<std::string> &lines,
                        const std::string &heading = cost_heading)
    {
        // Starting as if the page were full makes the first line open a page, so the heading is
        // written in one place.
        std::size_t used = lines_per_page;
        for (const std::string &text : lines) {
            if (used >= lines_per_page) {
                next_page_();
                blank();
                line(Row().put(1, title).str());
                blank();
                line(heading);
                used = 5;
            }
            line(text);
            ++used;
        }
    }

    // Continues the pages of the appendix that is open when it is called. Without components it
    // prints nothing.
    void component_table()
    {
        const std::vector<std::string> heading = {
            rule, " :       :           :                         :" + std::string(65, ' ') + ":",
            std::string(component_table_heading),
            " :       :           :                         :   MATERIAL   :   DIMENSIONS   :   WEIGHT   :  RATING   :", rule};
        std::size_t used = lines_per_page;
        for (const Item &item : items_) {
            // Larger numbers do not fit the four columns after the dash, so those components are
            // left out of this table.
            if (item.kind != ItemKind::component || item.number > largest_block_number)
                continue;
            // Also true for the first block, because used starts at a full page. After the nine
            // lines written here, nine blocks of five fit on a page.
            if (used + 5 > lines_per_page) {
                next_page_();
                blank();
                line(Row().put(30, "C O M P O N E N T   D E S I G N - D A T A   T A B L E").str());
                blank();
                for (const std::string &text : heading)
                    line(text);
                used = 4 + heading.size();
            }
            // A stream of its own, made from the item's seed, so material and weight are the same
            // on every run and do not depend on what was drawn elsewhere.
            Rng rng(item.seed ^ 0x5bd1e995ULL);
            const Totals t = item_totals(item);
            line(dash_line(item).put(12, "COMPONENT").put(24, item.description).put(50, material_name(rng.below(4))).str());
            line(Row().put(50, "WEIGHT " + grouped(rng.between(20, 9000)) + " KG").str());
            line(Row().put(50, "PART OF " + item.parent.substr(0, 40)).str());
            // The hours are rounded and capped at 9999, which keeps that figure to four digits.
            line(Row().put(21, "TOTAL MATERIAL AND MANPOWER COST")
                     .right(62, std::to_string(std::min<long long>(9999, (t.manhours + 5) / 10)))
                     .right(71, grouped(t.material + t.manpower)).str());
            line(rule);
            used += 5;
        }
    }

    // Letters are handed out in sequence, so the contract summary moves the later ones: the units
    // of measure are appendix F in the table of contents and G in the contract structure.
    void appendices()
    {
        char letter = 'A';
        appendix_cover(letter++, "DESIGN  DATA  SHEETS");
        for (const Item &item : items_) {
            switch (item.kind) {
            case ItemKind::equipment: sheets_.equipment_sheet(item); break;
            case ItemKind::component: sheets_.component_sheet(item); break;
            case ItemKind::bulk_material: sheets_.bulk_material_sheet(item); break;
            case ItemKind::area_bulk: break;  // in their report groups' equipment lists
            }
        }
        // Still part of appendix A: no new cover is printed, so the page tags count on from the
        // sheets.
        component_table();

        appendix_cover(letter++, "DETAILED BULK MATERIAL AND FIELD MANPOWER LISTING", 41);
        sheets_.listing(items_);

        const std::string bulk_summary = "BULK MATERIAL AND FIELD MANPOWER SUMMARY";
        appendix_cover(letter++, bulk_summary);
        // Bulk rows alone are added up here, unlike in the groups' cost summaries, which include
        // the items' own figures.
        std::vector<std::string> lines;
        for (const Group &group : groups_) {
            Totals bulks;
            for (const Item *item : group.items)
                bulks += bulk_totals(*item);
            lines.push_back(cost_columns(Row().put(2, group.name), bulks));
        }
        appendix_table(bulk_summary + " BY REPORT GROUP", lines);
        if (contract_layout_) {
            appendix_cover(letter++, bulk_summary);
            lines.clear();
            for (std::size_t c = 0; c < std::size(contracts); ++c) {
                Totals bulks;
                for (const Group &group : groups_)
                    if (group.contract == c)
                        for (const Item *item : group.items)
                            bulks += bulk_totals(*item);
                lines.push_back(cost_columns(Row().put(2, std::string(contracts[c].code) + " " + contracts[c].title), bulks));
            }
            appendix_table(bulk_summary + " BY CONTRACT", lines);
        }
        appendix_cover(letter++, bulk_summary);
        lines.clear();
        // Summed over the items, not over the category lines below. The two agree because every
        // row comes from the table of one of the categories.
        Totals bulks;
        for (const Item &item : items_)
            bulks += bulk_totals(item);
        for (const Category &category : bulk_categories())
            lines.push_back(cost_columns(Row().put(2, category.origin).put(8, category.title), category_totals(category)));
        lines.push_back(cost_columns(Row().put(2, "TOTAL BULK MATERIAL AND FIELD MANPOWER"), bulks));
        appendix_table(bulk_summary + ", TOTAL", lines);

        appendix_cover(letter++, "DIRECT MATERIAL AND MANPOWER SUMMARY BY MAJOR ACCOUNT");
        lines.clear();
        // Fixed percentages of the project total; the account codes of the bulk rows play no part
        // in them.
        const std::pair<const char *, long long> accounts[] = {
            {"1000 SITE WORK", 6},   {"2000 CIVIL AND STEEL", 17}, {"3000 PIPING", 31}, {"4000 INSTRUMENTS", 12},
            {"5000 ELECTRICAL", 14}, {"6000 PAINTING", 3},         {"7000 INSULATION", 5}};
        for (const auto &[account, percent] : accounts)
            lines.push_back(share_line(account, percent));
        appendix_table("DIRECT MATERIAL AND MANPOWER BY MAJOR ACCOUNT", lines);

        appendix_cover(letter++, "UNITS OF MEASURE DATA SHEET");
        lines = {"  EA    EACH", "  M     METRE", "  M2    SQUARE METRE", "  M3    CUBIC METRE",
                 "  T     METRIC TONNE", "  KG    KILOGRAM", "  KW    KILOWATT", "  MH    FIELD MANHOUR"};
        // This table has no cost columns, so it replaces the default heading.
        appendix_table("UNITS OF MEASURE", lines, "  UNIT  MEANING");
    }

    // ---- input statistics and bar charts
    void input_statistics()
    {
        unsigned page = 0;
        // Counts as a full page, so the first card opens page 1. The header and a blank then leave
        // 54 cards per page.
        std::size_t used = lines_per_page;
        auto card = [&](const std::string &text) {
            if (used >= lines_per_page) {
                line(page_line("INPUT STATISTICS", std::to_string(++page)));
                page_header();
                blank();
                used = 2;
            }
            line(text);
            ++used;
        };
        card(" INPUT CARDS AS READ");
        card("");
        card("  1*  PLANT01   EXAMPLE PROCESS PLANT");
        // The fourth card. It has to stay near the top, where the title card is expected among the
        // first lines.
        card("  2*  T 1   EXAMPLE PROCESS PLANT - GULF COAST EXPANSION");
        card("  2*  T 2   ESTIMATE CLASS THREE, " + std::to_string(items_.size()) + " ITEMS");
        card("  3*  CURRENCY USD   LABOUR RATE " + std::to_string(hourly_rate));
        for (const Group &group : groups_) {
            card("  4*  " + group.name);
            for (const Item *item : group.items)
                card("  6*  " + Row().put(0, item->symbol).put(10, item->description).put(40, item->bulk_code).str());
        }
        card("");
        // Written directly and not through card, so no page break can come between it and the
        // cards.
        line(" *** END OF INPUT STATISTICS ***");
        blank();
    }

    // Collects all the bars first and then spreads them over pages with the same header and blank
    // line as the input statistics.
    void bar_charts()
    {
        std::vector<std::string> lines;
        const std::size_t weeks = 60;
        auto bar = [&](std::string_view label, std::size_t from, std::size_t length) {
            std::string chart(weeks, ' ');
            // Bars are cut at week 60, so one that runs too long cannot write past the end of the
            // chart.
            for (std::size_t w = from; w < std::min(weeks, from + length); ++w)
                chart[w] = '=';
            lines.push_back(Row().put(2, label).put(40, "|" + chart + "|").str());
        };
        bar("ENGINEERING", 0, 30);
        bar("PROCUREMENT", 8, 30);
        // Each group starts a week after the one before, and after twenty groups the start returns
        // to week 20. The latest bar covers weeks 39 to 58, counted from 0, and fits the chart.
        for (std::size_t g = 0; g < groups_.size(); ++g)
            bar(groups_[g].name, 20 + g % 20, 20);
        bar("COMMISSIONING", 52, 8);
        line(page_line("BAR CHARTS", "1"));
        page_header();
        blank();
        // The first page is opened above, outside the loop, so these are the lines already on it.
        std::size_t used = 2;
        unsigned page = 1;
        for (const std::string &text : lines) {
            if (used >= lines_per_page) {
                line(page_line("BAR CHARTS", std::to_string(++page)));
                page_header();
                blank();
                used = 2;
            }
            line(text);
            ++used;
        }
    }

    const std::vector<Item> &items_;
    const ProjectOptions &options_;
    Output &out_;
    SheetWriter sheets_;
    // Empty until the first report group sets it, and calling an empty std::function throws.
    // Sections that let the sheet writer or appendix_table start pages must assign it first.
    std::function<void()> next_page_;
    bool contract_layout_ = false;
    std::vector<Group> groups_;
    // The sum of all groups' totals, complete once the constructor has run; share_line takes its
    // percentages from it.
    Totals total_;
    char appendix_letter_ = 'A';
    unsigned appendix_page_ = 1;
};

}  // namespace

void write_project_report(const std::vector<Item> &items, const ProjectOptions &options, Output &out)
{
    // The writer is a temporary that lives for this one statement, which is all its references to
    // the arguments need.
    ProjectReportWriter(items, options, out).write();
}

}  // namespace rptlink::tools
