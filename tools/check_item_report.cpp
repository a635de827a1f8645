// rptlink-report-check: checks that an item report and its item list keep the report's column
// rules, and prints what the report holds per item.
//
//   rptlink-report-check REPORT ITEMS.csv [--expect-all-features]
//
// It reads the report the way the extraction does, by its own small reading of the same rules:
// sheet titles at their columns with the item number two lines above, summary blocks with their
// material and direct cost figures, area bulk item lines, and the detailed bulk listing walked
// with the bulk reader's five-line look-ahead, so that every item's bulk lines must come out as
// one run holding nothing of another item. With --expect-all-features it also requires every
// feature the shipped example is meant to show. Exit status 0 when all holds, 1 otherwise.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Compared with a whole right-trimmed line, so the leading blanks count as much as the words.
constexpr std::string_view summary_heading =
    "                    :---MATERIAL--:*** M A N P O W E R ***: RATIO  :";
constexpr std::string_view listing_title = "DETAILED BULK MATERIAL AND FIELD MANPOWER LISTING";

// Counts every problem found, printed or not; main turns a nonzero count into exit status 1.
int failures = 0;

void fail(std::size_t line, const std::string &message)
{
    if (++failures <= 50)
        std::fprintf(stderr, "line %zu: %s\n", line + 1, message.c_str());
}

// Removes blanks and line-end characters from the right only. Leading blanks must stay because the
// other checks address text by column, and a form feed is kept, so a form feed line still has
// length 1.
std::string trimmed(std::string_view line)
{
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\r' || line[end - 1] == '\n'))
        --end;
    return std::string(line.substr(0, end));
}

std::string stripped(std::string_view text)
{
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : trimmed(text.substr(first));
}

// Columns are zero-based. The length test comes first because substr throws when the column lies
// beyond the end of the line.
bool at(std::string_view line, std::size_t column, std::string_view text)
{
    return line.size() >= column + text.size() && line.substr(column, text.size()) == text;
}

bool contains(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

// atoi skips leading blanks and stops at the first character that is not a digit, so the field may
// be padded or followed by text. The result is 0 when the line is too short or holds no number
// there.
int number_at(std::string_view line, std::size_t column, std::size_t width = std::string_view::npos)
{
    if (column >= line.size())
        return 0;
    return std::atoi(std::string(line.substr(column, width)).c_str());
}

// Returns 1 for equipment, 2 for component, 3 for area bulk, 4 for bulk material and 0 for a line
// that is no sheet title. These values also index the counts array and the names in kind_name.
int sheet_kind(std::string_view line)
{
    if (at(line, 14, "EQUIPMENT ITEM    DESIGN  DATA  SHEET"))
        return 1;
    if (at(line, 17, "COMPONENT  DATA  SHEET") || at(line, 17, "COMPONENT DATA  SHEET"))
        return 2;
    // Only 29 of the title's 31 characters are compared, which leaves out the final "T" and the
    // blank before it. The length test then asks for at least 81 characters, which is what a line
    // ending with the full title has: 50 + 31.
    if (line.size() > 80 && at(line, 50, std::string_view("A R E A   B U L K   R E P O R T").substr(0, 29)))
        return 3;
    if (at(line, 15, std::string_view("BULK MATERIAL    DESIGN  DATA  SHEET").substr(0, 35)))
        return 4;
    return 0;
}

// Derives the code that an item's bulk codes must begin with. An equipment name gives the three
// characters after its first letter, so "EPMP PUMP 105" gives "PMP"; a name that fits no rule
// gives an empty string.
std::string item_code(std::string_view name)
{
    if (!name.empty() && (name[0] == 'D' || name[0] == 'E'))
        return std::string(name.substr(1, 3));
    if (!name.empty() && name[0] == 'C')
        return "C";
    // The first matching prefix wins, so longer prefixes must stand before the shorter ones they
    // begin with: BPT before BP, and BIN before BI. In the other order a BPT name would get the
    // code "PIP".
    static const std::pair<std::string_view, std::string_view> prefixes[] = {
        {"SD", "SD"},   {"BLDG", "BLD"}, {"BPT", "PNT"}, {"BP", "PIP"},  {"BC", "CIV"},  {"BST", "STL"},
        {"BIN", "INL"}, {"BI", "INS"},   {"BE", "ELC"},  {"LIB", "LIB"}, {"PRUV", "RUV"},
    };
    for (const auto &[prefix, code] : prefixes)
        if (name.starts_with(prefix))
            return std::string(code);
    return "";
}

// A component's bulk code may begin with "C" or with a nonzero number. An empty item code is a
// prefix of every bulk code and so matches here, which is why check_listing tests for it
// separately.
bool valid_bulk(std::string_view name, std::string_view bulk_code)
{
    std::string code = item_code(name);
    return bulk_code.starts_with(code) || (code == "C" && std::atoi(std::string(bulk_code).c_str()) != 0);
}

// The bulk code fills columns 12 to 18, so a digit in column 18 is its last character. That one
// digit tells a bulk line from headings, blank lines and other text.
bool is_bulk_line(std::string_view line)
{
    return line.size() > 18 && line[18] >= '0' && line[18] <= '9';
}

std::string bulk_code_of(std::string_view line) { return line.size() > 18 ? std::string(line.substr(12, 7)) : ""; }

// Reads the item number from the first digit of the code up to column 18. For "PIP 101" the first
// digit is at column 16, so 19 - 16 = 3 characters are read and give 101. Call it only after
// is_bulk_line has accepted the line, which guarantees a digit by column 18 and keeps the loop
// within the line.
int bulk_number(std::string_view line)
{
    std::size_t first = 12;
    while (first <= 18 && !(line[first] >= '0' && line[first] <= '9'))
        ++first;
    return number_at(line, first, 19 - first);
}

// What the checks gather about one item. check_pages fills the sheet fields, check_listing adds
// the bulk line fields, and main prints and judges them afterwards. A sheet_kind of 0 means that
// no sheet was matched to the item.
struct ItemFacts {
    std::string name;
    int sheet_kind = 0;
    int sheets = 0;
    bool summary = false;
    std::string direct;  // "installed 12,345", "demolition 8,400" or ""
    std::size_t sheet_length = 0;
    std::size_t bulk_lines = 0;
    int runs = 0;
    bool page_broken = false;
};

// Opens the file in binary mode and removes one carriage return per line itself, so files with
// either line ending read alike. A file that cannot be opened ends the program with status 2,
// apart from the 1 used for failed checks.
std::vector<std::string> read_lines(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open '%s'\n", path);
        std::exit(2);
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::map<int, ItemFacts> read_item_list(const char *path)
{
    std::vector<std::string> lines = read_lines(path);
    std::map<int, ItemFacts> items;
    if (lines.empty() || lines[0] != "number,name") {
        std::fprintf(stderr, "%s: the header row must be number,name\n", path);
        std::exit(1);
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view row = lines[i];
        std::size_t comma = row.find(',');
        // A row without a comma gets number 0 and an empty name, so the test below reports it, as
        // it does a blank row.
        int number = comma == std::string_view::npos ? 0 : std::atoi(std::string(row.substr(0, comma)).c_str());
        std::string name;
        std::string_view field = comma == std::string_view::npos ? "" : row.substr(comma + 1);
        if (field.starts_with('"')) {
            // Inside quotes a doubled quote stands for one quote, and a single quote is dropped.
            // The field "PUMP ""A"", SPARE" therefore becomes PUMP "A", SPARE. The comma survives
            // because the row was split at its first comma only.
            for (std::size_t k = 1; k < field.size(); ++k) {
                if (field[k] == '"' && k + 1 < field.size() && field[k + 1] == '"')
                    name += field[++k];
                else if (field[k] != '"')
                    name += field[k];
            }
        } else {
            name = std::string(field);
        }
        if (number <= 0 || name.empty() || items.count(number))
            fail(i, std::string("item list: bad or repeated row '") + std::string(row) + "'");
        // A reported row is stored all the same, so after a repeated number the later name is the
        // one used by the checks.
        items[number].name = name;
    }
    return items;
}

// Sheets, summary blocks and area bulk items.
void check_pages(const std::vector<std::string> &lines, std::map<int, ItemFacts> &items, std::size_t listing_start,
                 int counts[5])
{
    for (std::size_t i = 0; i < listing_start; ++i) {
        std::string line = trimmed(lines[i]);
        int kind = sheet_kind(line);
        if (kind == 0)
            continue;
        ++counts[kind];
        // Equipment and component titles stand four lines below the page header, the others two.
        std::size_t header = kind == 1 || kind == 2 ? 4 : 2;
        // The first test keeps the unsigned index from wrapping near the top of the report. For an
        // equipment title at index 10 the page header must be at 6 and the form feed at 5; for an
        // area bulk title at 10 they must be at 8 and 7.
        if (i < header + 1 || lines[i - header - 1] != "\f" || !contains(lines[i - header], "QOR Project file"))
            fail(i, "a sheet title must stand below a form feed line and a page header");
        // The sheet reaches to the next line that begins with a form feed, or to the end of the
        // report. The loops below use this bound so that no figure is taken from a following page.
        std::size_t end = i + 1;
        while (end < lines.size() && !lines[end].starts_with('\f'))
            ++end;
        if (kind == 3) {
            for (std::size_t k = i + 1; k < end; ++k) {
                std::string row = trimmed(lines[k]);
                bool sd = row.starts_with("  SD  "), bld = row.starts_with("  BLD ");
                if (!sd && !bld)
                    continue;
                // The number occupies columns 6 to 8, right after the six-character origin field:
                // "  SD    4" gives 4.
                int number = number_at(row, 6, 3);
                // The length is tested first because the cost is cut out from column 117, so the
                // row needs at least 118 characters to have one.
                if (row.size() <= 117)
                    fail(k, "an area bulk item line must be longer than 117 characters");
                else if (trimmed(row.substr(117)).find_first_not_of(' ') == std::string::npos)
                    fail(k, "an area bulk item line needs its total direct cost from column 117");
                if (!items.count(number) || !items[number].name.starts_with(sd ? "SD" : "BLDG")) {
                    fail(k, "area bulk item " + std::to_string(number) + " has no matching SD or BLDG name");
                    continue;
                }
                // The continuation must be on the same page, so an item on the page's last line is
                // reported as well.
                if (k + 1 >= end || !lines[k + 1].starts_with("         "))
                    fail(k, "an area bulk item needs continuation lines beginning with nine blanks");
                ItemFacts &facts = items[number];
                facts.sheet_kind = 3;
                ++facts.sheets;
            }
            // An area bulk page names its items row by row, so the single-number steps below do
            // not apply to it.
            continue;
        }
        int number = 0;
        if (kind == 1)
            number = number_at(lines[i - 2], 47);
        else if (kind == 2)
            number = number_at(lines[i - 2], 42);
        // The sheet text as the page scanner composes it, with its status character.
        std::size_t length = 1 + 3 + line.size() + 1;
        if (kind == 1)
            length += trimmed(lines[i - 4]).size() + 3 + trimmed(lines[i - 2]).size() + 3;
        if (kind == 2)
            length += trimmed(lines[i - 2]).size() + 3;
        bool summary = false;
        std::string direct;
        for (std::size_t k = i + 1; k < end; ++k) {
            std::string row = trimmed(lines[k]);
            // An empty row counts as one character plus its line end, 2 in all; a row of 70
            // characters adds 71. main compares the total with 6100 to find long sheets.
            length += std::max<std::size_t>(row.size(), 1) + 1;
            if (!contains(row, ":---MATERIAL--"))
                continue;
            if (summary || row != summary_heading)
                fail(k, "a sheet holds one summary heading, exactly as the report writes it");
            summary = true;
            std::string figures = k + 1 < end ? trimmed(lines[k + 1]) : "";
            // When there is no colon, first is npos and first + 1 wraps to 0. The npos tests stand
            // before the substr in the condition, so it is never cut with such positions.
            std::size_t first = figures.find(':'), second = figures.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos ||
                figures.substr(first + 1, second - first - 1).find_first_not_of(' ') == std::string::npos)
                fail(k + 1, "the line after the summary heading carries the material figure between colons");
            // The search starts below the figures line and stops at the first cost line, so a
            // sheet with several reports only the first. A line with both wordings counts as
            // installed, because that one is tried first.
            for (std::size_t d = k + 2; d < end && direct.empty(); ++d) {
                std::string cost = trimmed(lines[d]);
                std::size_t installed = cost.find("INSTALLED DIRECT COST");
                if (installed != std::string::npos) {
                    std::size_t mark = cost.find("INST'L", installed + 21);
                    // The 21 is the length of INSTALLED DIRECT COST, so the figure is what lies
                    // between that text and the INST'L mark. "INSTALLED DIRECT COST  12,345
                    // INST'L" is recorded as "installed 12,345".
                    std::string figure = cost.substr(installed + 21, mark == std::string::npos ? std::string::npos
                                                                                              : mark - installed - 21);
                    if (mark == std::string::npos || figure.find_first_not_of(' ') == std::string::npos)
                        fail(d, "the installed direct cost stands between INSTALLED DIRECT COST and INST'L");
                    // The word before the figure makes direct non-empty even when the figure is
                    // blank. The loop then ends, and the missing figure is not reported a second
                    // time as a missing cost line.
                    direct = "installed " + stripped(figure);
                } else if (contains(cost, "DEMOLITION COST")) {
                    std::string figure = cost.substr(cost.find("DEMOLITION COST") + 15);
                    if (figure.find_first_not_of(' ') == std::string::npos)
                        fail(d, "a DEMOLITION COST line needs its figure");
                    direct = "demolition " + stripped(figure);
                }
            }
            if (direct.empty())
                fail(k, "a summary block needs an INSTALLED DIRECT COST or a DEMOLITION COST line");
        }
        if (kind == 4)
            continue;  // the scanner reads no number for these
        if (!items.count(number)) {
            fail(i, "sheet of item " + std::to_string(number) + ", which the item list lacks");
            continue;
        }
        ItemFacts &facts = items[number];
        if (!facts.name.starts_with(kind == 1 ? "E" : "C") && !(kind == 1 && facts.name.starts_with("D")))
            fail(i, "item " + std::to_string(number) + ": the name does not fit the sheet kind");
        facts.sheet_kind = kind;
        // main expects exactly one sheet for such an item, so a second sheet shows up there as a
        // wrong count; the other facts are those of the last sheet.
        ++facts.sheets;
        facts.summary = summary;
        facts.direct = direct;
        facts.sheet_length = length;
    }
}

// One item's stretch of the listing. The indexes are those of every line the walk took, blank
// lines and page headings included, and the first is the bulk line that opened the run.
struct Run {
    std::string code;
    std::vector<std::size_t> lines;
};

// The bulk reader's walk: the item search, then the item's lines with the five-line look-ahead.
std::vector<Run> walk_listing(const std::vector<std::string> &lines, std::size_t title,
                              const std::map<int, ItemFacts> &items, std::size_t &listing_end)
{
    std::vector<Run> runs;
    std::size_t pos = title + 1, n = lines.size();
    listing_end = n;
    auto name_of = [&](int number) {
        auto found = items.find(number);
        return found == items.end() ? std::string() : found->second.name;
    };
    for (;;) {
        // The value n stands for "not found yet", since no line has that index. Finding a bulk
        // line or the listing's end stops the search.
        std::size_t start = n;
        bool over = false;
        for (; pos < n && start == n && !over; ++pos) {
            std::string line = trimmed(lines[pos]);
            if (contains(line, "QOR Project file")) {
                // Each page of the listing has this header, so the header alone does not end it.
                // Only when the next line that is not blank holds the job data title, or nothing
                // follows, is the listing over.
                std::size_t next = pos + 1;
                while (next < n && trimmed(lines[next]).empty())
                    ++next;
                if (next >= n || contains(lines[next], "JOB  DATA  SHEET")) {
                    over = true;
                    listing_end = pos;
                }
            } else if (contains(line, "APPENDIX C")) {
                over = true;
                listing_end = pos;
            }
            if (!over && is_bulk_line(line) && valid_bulk(name_of(bulk_number(line)), bulk_code_of(line)))
                start = pos;
        }
        if (over || start == n)
            break;
        Run run{bulk_code_of(trimmed(lines[start])), {start}};
        pos = start + 1;
        bool done = false;
        auto take = [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k <= to && k < n; ++k)
                run.lines.push_back(k);
        };
        while (!done && pos < n) {
            std::string line = trimmed(lines[pos]);
            // Lines too short to hold a code belong to the current item without look-ahead, and so
            // do lines with the same code. This takes in blank lines and form feeds that trail the
            // item.
            if (line.size() <= 18 || bulk_code_of(line) == run.code) {
                take(pos, pos);
                ++pos;
                continue;
            }
            bool decided = false;
            for (std::size_t k = 1; k <= 5 && !decided; ++k) {
                std::size_t j = pos + k;
                if (j >= n) {
                    done = decided = true;
                    pos = n;
                    break;
                }
                std::string ahead = trimmed(lines[j]);
                if (ahead.size() > 18 && bulk_code_of(ahead) == run.code) {
                    take(pos, j);
                    pos = j + 1;
                    decided = true;
                } else if (lines[j].starts_with('\f')) {
                    take(pos, j);
                    std::size_t next = j + 1;
                    if (next < n && contains(lines[next], "QOR Project file")) {
                        take(next, next + 6);
                        pos = next + 7;
                    } else {
                        done = true;
                        pos = next;
                    }
                    decided = true;
                }
            }
            // Neither the code nor a page break came within five lines, so the item ends here. pos
            // stays on the undecided line, and the next search looks at it again; otherwise the
            // next item's first line would be lost.
            if (!decided)
                done = true;
        }
        runs.push_back(run);
    }
    return runs;
}

void check_listing(const std::vector<std::string> &lines, std::size_t title, std::map<int, ItemFacts> &items,
                   std::size_t &broken_runs)
{
    // Every line after the title with a digit at column 18 is a bulk line of a known item whose
    // name gives a code that the bulk code begins with; other lines never look like one.
    std::map<std::string, std::size_t> lines_of_code;
    // The plain scan below records each code's owner and line count without using the walk. The
    // runs are then held against these figures, so a line the walk loses or gives to another item
    // is noticed.
    std::map<std::string, int> number_of_code;
    for (std::size_t i = title + 1; i < lines.size(); ++i) {
        std::string line = trimmed(lines[i]);
        if (lines[i].starts_with('\f') && i + 1 < lines.size() && !contains(lines[i + 1], "QOR Project file"))
            fail(i + 1, "a page header line containing 'QOR Project file' must follow each form feed line");
        if (!is_bulk_line(line))
            continue;
        int number = bulk_number(line);
        std::string code = bulk_code_of(line);
        auto found = items.find(number);
        if (found == items.end() || item_code(found->second.name).empty() || !valid_bulk(found->second.name, code))
            fail(i, "bulk code '" + code + "' does not belong to item " + std::to_string(number));
        else if (number_of_code.count(code) && number_of_code[code] != number)
            fail(i, "bulk code '" + code + "' is used by two items");
        number_of_code[code] = number;
        ++lines_of_code[code];
    }
    std::size_t end = 0;
    std::vector<Run> runs = walk_listing(lines, title, items, end);
    // walk_listing leaves end at the number of lines when it meets no closing page, so that value
    // means the end was missed.
    if (end == lines.size())
        fail(end - 1, "the listing must end at a page whose header is followed by JOB  DATA  SHEET, or APPENDIX C");
    std::set<std::string> seen;
    broken_runs = 0;
    for (const Run &run : runs) {
        // A code seen before means that its lines were separated by something the look-ahead could
        // not bridge.
        if (!seen.insert(run.code).second)
            fail(run.lines.front(), "the bulk lines of '" + run.code + "' come out in more than one run");
        std::size_t own = 0;
        // A run is page-broken only if one of its bulk lines comes after a form feed. A form feed
        // that merely trails the last bulk line does not count.
        bool after_break = false, broken = false;
        for (std::size_t k : run.lines) {
            std::string line = trimmed(lines[k]);
            if (lines[k].starts_with('\f'))
                after_break = true;
            if (!is_bulk_line(line))
                continue;
            if (bulk_code_of(line) != run.code)
                fail(k, "the run of '" + run.code + "' takes a line of '" + bulk_code_of(line) + "'");
            ++own;
            broken = broken || after_break;
        }
        if (own != lines_of_code[run.code])
            fail(run.lines.front(), "the run of '" + run.code + "' misses some of its lines");
        ItemFacts &facts = items[number_of_code[run.code]];
        facts.bulk_lines += own;
        ++facts.runs;
        facts.page_broken = facts.page_broken || broken;
        broken_runs += broken;
    }
    // Catches codes that never opened a run, which the loop over the runs cannot notice.
    for (const auto &[code, count] : lines_of_code)
        if (!seen.count(code))
            fail(title, "the bulk lines of '" + code + "' are never found");
}

const char *kind_name(int kind)
{
    static const char *const names[] = {"listing only", "equipment", "component", "area bulk", "bulk material"};
    return names[kind];
}

}  // namespace

int main(int argc, char **argv)
{
    // Wrong usage returns 2, so a caller can tell it from a report that failed its checks.
    if (argc < 3 || argc > 4 || (argc == 4 && std::string_view(argv[3]) != "--expect-all-features")) {
        std::fputs("usage: rptlink-report-check REPORT ITEMS.csv [--expect-all-features]\n", stderr);
        return 2;
    }
    bool expect_all = argc == 4;
    std::vector<std::string> lines = read_lines(argv[1]);
    std::map<int, ItemFacts> items = read_item_list(argv[2]);

    // The line count stands for "no title yet". Only the first title is kept, because it divides
    // the sheets checked by check_pages from the listing checked by check_listing.
    std::size_t title = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (line.size() > 255)
            fail(i, "a line longer than 255 characters");
        if (line.find_first_of("<>&\t") != std::string::npos)
            fail(i, "report text reaches the HTML unescaped: no '<', '>', '&' or tab");
        std::string text = trimmed(line);
        if (title == lines.size() && text.size() > 41 && at(text, 41, listing_title))
            title = i;  // the listing's pages repeat it
    }
    if (title == lines.size()) {
        fail(0, "no listing title");
        // Both checks need the title's position, so the program stops here without the table.
        return 1;
    }
    int counts[5] = {};
    check_pages(lines, items, title, counts);
    std::size_t broken_runs = 0;
    check_listing(lines, title, items, broken_runs);

    std::size_t long_sheets = 0, demolition = 0, no_summary = 0, listing_only = 0;
    bool hash = false, comma = false, sd = false, bld = false;
    std::printf("%-6s %-13s %-7s %-22s %5s %-4s %s\n", "item", "sheet", "summary", "direct cost", "bulks", "p/b",
                "name");
    for (const auto &[number, facts] : items) {
        std::printf("%-6d %-13s %-7s %-22s %5zu %-4s %s\n", number, kind_name(facts.sheet_kind),
                    facts.sheet_kind == 1 || facts.sheet_kind == 2 ? (facts.summary ? "yes" : "no") : "-",
                    facts.direct.c_str(), facts.bulk_lines, facts.page_broken ? "yes" : "", facts.name.c_str());
        // Equipment (E, D), component (C) and area bulk (SD, BLDG) items each have one sheet or
        // area bulk item line; bulk material sheets carry no number.
        const std::string_view name = facts.name;
        bool sheet_expected = name.starts_with('E') || name.starts_with('D') || name.starts_with('C') ||
                              name.starts_with("SD") || name.starts_with("BLDG");
        // Other items must have no sheet at all. There is no line to point at, so the problem is
        // printed directly and counted by hand, outside the limit of 50 messages.
        if (facts.sheets != (sheet_expected ? 1 : 0))
            std::fprintf(stderr, "item %d: %d sheets\n", number, facts.sheets), ++failures;
        long_sheets += facts.sheet_length > 6100;
        demolition += facts.direct.starts_with("demolition");
        no_summary += (facts.sheet_kind == 1 || facts.sheet_kind == 2) && !facts.summary;
        listing_only += facts.sheet_kind == 0 && facts.bulk_lines > 0;
        hash = hash || contains(facts.name, "#");
        comma = comma || contains(facts.name, ",");
        sd = sd || (facts.sheet_kind == 3 && facts.name.starts_with("SD"));
        bld = bld || (facts.sheet_kind == 3 && facts.name.starts_with("BLDG"));
    }
    std::printf("sheets: %d equipment, %d component, %d bulk material, %d area bulk pages; %zu longer than 6100 "
                "characters; %zu page-broken bulk runs\n",
                counts[1], counts[2], counts[4], counts[3], long_sheets, broken_runs);
    // These tests ask whether the report covers enough cases, not whether it is well formed, so
    // they run only on request. Each missing feature counts as a failure.
    if (expect_all) {
        const std::pair<bool, const char *> expected[] = {
            {counts[1] > 0 && counts[2] > 0 && counts[4] > 0, "sheets of kinds 1, 2 and 4"},
            {counts[3] > 1 && sd && bld, "two area bulk pages with SD and BLD items"},
            {demolition > 0, "a DEMOLITION COST line"},
            {no_summary > 0, "a sheet without a summary block"},
            {long_sheets > 0, "a sheet text longer than 6100 characters"},
            {broken_runs > 0, "bulk lines that continue across a page break"},
            {listing_only > 0, "an item met only in the bulk listing"},
            {hash && comma, "names with '#' and with a comma"},
        };
        for (const auto &[held, what] : expected)
            if (!held)
                std::fprintf(stderr, "missing: %s\n", what), ++failures;
    }
    if (failures > 0)
        std::fprintf(stderr, "%d problem(s)\n", failures);
    return failures > 0 ? 1 : 0;
}
