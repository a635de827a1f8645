// Small project reports of both layouts, built line by line with the offsets every section
// must get, and the helpers the project report tests share.
#ifndef RPTLINK_TESTS_PROJECT_REPORT_SAMPLE_REPORTS_H
#define RPTLINK_TESTS_PROJECT_REPORT_SAMPLE_REPORTS_H

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "project_report/report_structure.h"
#include "support/fixtures.h"

namespace rptlink::testing {

// A report written line by line; here() is the offset of the next line once the text is
// written with the host's line ends.
class report_builder {
public:
    explicit report_builder(line_ends ends = host_line_ends) : ends_(ends) {}

    report_builder &line(std::string_view text)
    {
        text_ += text;
        text_ += '\n';
        ++lines_;
        return *this;
    }
    report_builder &blank(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            line("");
        return *this;
    }
    report_builder &page(std::string_view text = {}) { return line("\f" + std::string(text)); }
    // A page line of the report's body: its page number from column 100 on.
    report_builder &numbered_page(std::string_view number)
    {
        return page(at_column(100, "PAGE " + std::string(number), " EXAMPLE PLANT   PROJECT REPORT"));
    }
    long here() const
    {
        return static_cast<long>(text_.size()) + (ends_ == line_ends::crlf ? static_cast<long>(lines_) : 0);
    }
    // The text with "\n" line ends; write it with the builder's line ends.
    const std::string &text() const { return text_; }
    line_ends ends() const { return ends_; }

private:
    line_ends ends_;
    std::string text_;
    std::size_t lines_ = 0;
};

// A contents entry line: the title at column 2, the page number from column 59 on.
inline std::string contents_entry(std::string_view title, std::string_view page = {})
{
    std::string entry = at_column(2, title);
    return page.empty() ? entry : at_column(59, page, entry);
}

// A report group entry line: the name at column 2, the reference from column 60 on.
inline std::string group_entry(std::string_view name, std::string_view reference)
{
    return at_column(60, reference, at_column(2, name));
}

struct expected_section {
    std::string name;
    char category = 0;
    long start = 0;
    long end = 0;
    unsigned pages = 0;
    int group_flag = 0;
    char letter = 0;
};

inline bool operator==(const expected_section &a, const expected_section &b)
{
    return a.name == b.name && a.category == b.category && a.start == b.start && a.end == b.end &&
           a.pages == b.pages && a.group_flag == b.group_flag && a.letter == b.letter;
}

inline std::ostream &operator<<(std::ostream &out, const expected_section &s)
{
    return out << "{\"" << s.name << "\" " << (s.category ? s.category : '-') << " " << s.start << ".." << s.end
               << " pages " << s.pages << " flag " << s.group_flag << " letter "
               << (s.letter ? s.letter : '-') << "}";
}

// The section table as the tests compare it.
inline std::vector<expected_section> loaded_sections()
{
    std::vector<expected_section> sections;
    for (const section_entry &entry : report_structure->section_table)
        sections.push_back({entry.name, entry.category, static_cast<long>(entry.start_pos),
                            static_cast<long>(entry.end_pos), entry.page_count, entry.group_flag,
                            entry.appendix_letter});
    return sections;
}

struct sample_report {
    std::string text;
    std::vector<expected_section> sections;
};

// The appendices, input statistics and bar charts both samples end with: a design data
// appendix of two pages and one bulk summary.
inline void add_appendices(report_builder &b, std::vector<expected_section> &s)
{
    b.page().blank(3);  // the appendices' first page; its first three lines are skipped
    long start = b.here();
    b.line(at_column(50, "APPENDIX A")).blank().line(at_column(40, "DESIGN  DATA  SHEETS")).line(" SHEETS FOLLOW");
    b.page(at_column(100, "PAGE A - 2", " EXAMPLE PLANT")).line(" EQUIPMENT SHEET");
    long end = b.here();
    b.page().blank(3);  // no text: another appendix follows
    s.push_back({"Design data sheets", 'A', start, end, 2, 0, 'A'});
    start = b.here();
    b.line(at_column(50, "APPENDIX B")).blank().line(at_column(40, "BULK MATERIAL AND FIELD MANPOWER SUMMARY   PAGE B - 1"));
    b.line(" BULK TOTALS");
    end = b.here();
    b.page(" INPUT STATISTICS").line(" QOR Project file: PLANT");  // text: the last appendix
    s.push_back({"Bulk summary, groups", 'A', start, end, 1, 0, 'B'});
    start = b.here();
    b.line("  1*  PROJECT PLANT").line("  2*  T 1   EXAMPLE PLANT EXPANSION").line("  2*  T 2   SECOND TITLE");
    b.line(" *** END OF INPUT STATISTICS ***");
    s.push_back({"Input stats", 'A', start, b.here(), 0});
    b.blank().page(" BAR CHARTS");
    start = b.here();
    b.line(" ENGINEERING   ====").numbered_page("B-2").line(" CONSTRUCTION    ====");
    s.push_back({"Barcharts", 'A', start, b.here(), 1});
}

// A report with the table of contents heading: its chapters are those of the built-in chapter
// table, two report groups (one reference after "- ", one without), two appendices.
inline sample_report table_of_contents_report(line_ends ends = host_line_ends)
{
    report_builder b(ends);
    std::vector<expected_section> s;
    b.page().line("  PROJECT REPORT").page(" CONTENTS   PAGE ii");
    const long title_end = b.here();
    s.push_back({"Title page", 'F', 0, title_end, 2});
    b.line(at_column(30, "T A B L E    O F    C O N T E N T S"));
    b.line(at_column(59, "PAGE", "  SECTION"));
    b.blank().line(contents_entry("MASTER SUMMARY", "1"));
    b.blank().line(contents_entry("EQUIPMENT AND BULK MAT'L BY REPORT GROUP", "11"));
    b.blank().line(group_entry("AREA 100  PROCESS UNIT", "- 11"));
    b.page(" CONTENTS   PAGE iii");  // a separator page line in the group list: seven heading lines
    b.line(" CONTENTS (CONTINUED)").blank(5).line(at_column(59, "PAGE", "  SECTION"));
    b.line(group_entry("AREA 200 UTILITIES", "12"));
    long end = b.here();
    b.numbered_page("1");  // holds a "1": the contents end, and so does the group list
    s.push_back({"Contents", 'F', title_end, end, 2});

    struct chapter {
        const char *name;
        const char *next_page;  // the page line that ends it
        char category;
        bool continued;
    };
    const chapter chapters[] = {
        {"Master summary", "1.01", 'P', false},      {"Project data sheet", "1.04", 'P', true},
        {"COA summary", "2", 'P', false},            {"Summary of report groups", "7", 'R', true},
        {"Field manpower", "8", 'P', false},         {"Schedule + cashflow", "9", 'P', false},
        {"Engineering", "10", 'P', false},           {"Construction overhead", "10.01", 'P', false},
        {"Equipment rental", nullptr, 'P', false},
    };
    std::string first_page = "1";
    for (const chapter &c : chapters) {
        const long start = b.here();
        b.line(" " + std::string(c.name) + " TEXT");
        unsigned pages = 1;
        if (c.continued) {  // a page that shows neither the next page text nor lacks a digit
            b.numbered_page(first_page + "A").line(" CONTINUED");
            ++pages;
        }
        end = b.here();
        if (c.next_page)
            b.numbered_page(c.next_page);
        else
            b.page();  // no digit at all: ends the chapter too
        s.push_back({c.name, c.category, start, end, pages});
        first_page = c.next_page ? c.next_page : "";
    }

    s.push_back({"AREA 100  PROCESS UNIT", 'R', 0, 0, 0, 1});
    long start = b.here();
    b.blank(4).line(" EQUIPMENT LIST, AREA 100").numbered_page("11A").line(" MORE EQUIPMENT");
    end = b.here();
    b.numbered_page("11.04");
    s.push_back({"Equipment List", 'R', start, end, 2});
    start = b.here();
    b.line(" COST SUMMARY, AREA 100");
    end = b.here();
    b.numbered_page("12");
    s.push_back({"Report group cost summary", 'R', start, end, 1});

    s.push_back({"AREA 200 UTILITIES", 'R', 0, 0, 0, 1});
    start = b.here();
    b.blank(4).line(" EQUIPMENT LIST, AREA 200");
    end = b.here();
    b.numbered_page("12.04");
    s.push_back({"Equipment List", 'R', start, end, 1});
    start = b.here();
    b.line(" COST SUMMARY, AREA 200");
    end = b.here();
    s.push_back({"Report group cost summary", 'R', start, end, 1});
    add_appendices(b, s);  // its first page line, without a digit, ends the cost summary
    return {b.text(), s};
}

// A report with the contract structure heading: three chapters (the first of one page, the
// second over two), two contract reports (the second a summary by report group), one report
// group, two appendices.
inline sample_report contract_report(line_ends ends = host_line_ends)
{
    report_builder b(ends);
    std::vector<expected_section> s;
    b.page().line("  PROJECT REPORT").page(" CONTRACT STRUCTURE");
    const long title_end = b.here();
    s.push_back({"Title page", 'F', 0, title_end, 2});
    b.line(at_column(30, "C O N T R A C T    S T R U C T U R E")).line("  CONTRACT C-01  PROCESS UNITS");
    long end = b.here();
    b.page(" CONTENTS   PAGE ii");
    s.push_back({"Contract structure", 'F', title_end, end, 1});
    long start = b.here();
    b.line(at_column(59, "PAGE", "  SECTION"));
    b.blank().line(contents_entry("MASTER SUMMARY", "1"));
    b.blank().line(contents_entry("PROJECT DATA SHEET", "2"));
    b.page(" CONTENTS   PAGE iii");  // a separator page line among the entries: eight heading lines
    b.line(" CONTENTS (CONTINUED)").blank(6).line(at_column(59, "PAGE", "  SECTION"));
    b.line(contents_entry("COA SUMMARY", "3"));
    b.blank().line(contents_entry("REPORTS BY CONTRACT", "4"));
    b.blank().line(contents_entry("CONTRACT C-01 PROCESS UNITS"));
    b.blank().line(contents_entry("SUMMARIES BY REPORT GROUP "));
    b.blank().line(contents_entry("EQUIPMENT AND BULK MAT'L BY REPORT GROUP", "6"));
    b.blank().line(group_entry("AREA 100 PROCESS", "- 20"));
    end = b.here();
    b.numbered_page("1");
    s.push_back({"Contents", 'F', start, end, 2});

    const std::string padded_title(44 - 14, ' ');
    start = b.here();
    b.line(" MASTER SUMMARY TEXT");
    end = b.here();
    b.numbered_page("2");
    s.push_back({"MASTER SUMMARY" + padded_title, 'P', start, end, 1});
    start = b.here();
    b.line(" PROJECT DATA").numbered_page("2A").line(" MORE DATA");
    end = b.here();
    b.numbered_page("3");
    s.push_back({"PROJECT DATA SHEET" + std::string(44 - 18, ' '), 'P', start, end, 2});
    start = b.here();
    b.line(" COA");
    end = b.here();
    b.numbered_page("4");
    s.push_back({"COA SUMMARY" + std::string(44 - 11, ' '), 'P', start, end, 1});

    // Contract reports end at a page whose first four lines hold no text.
    start = b.here();
    b.line(" CONTRACT C-01 REPORT").numbered_page("5").line(" CONTINUED AT ONCE").numbered_page("5A").blank(3);
    b.line(" TEXT ON THE FOURTH LINE").numbered_page("6").blank(3);
    end = b.here();
    b.blank();
    s.push_back({"CONTRACT C-01 PROCESS UNITS", 'C', start, end, 3});
    start = b.here();
    b.line(" SUMMARIES BY REPORT GROUP").numbered_page("20").blank(3);
    end = b.here();
    b.blank();
    s.push_back({"SUMMARIES BY REPORT GROUP ", 'R', start, end, 1});

    s.push_back({"AREA 100 PROCESS", 'R', 0, 0, 0, 1});
    start = b.here();
    b.line(" EQUIPMENT LIST, AREA 100");
    end = b.here();
    b.numbered_page("20.04");
    s.push_back({"Equipment List", 'R', start, end, 1});
    start = b.here();
    b.line(" COST SUMMARY").numbered_page("20.05").line(" MORE COSTS");
    end = b.here();
    s.push_back({"Report group cost summary", 'R', start, end, 2});
    add_appendices(b, s);
    return {b.text(), s};
}

// The text up to the start of the line that holds mark (which must occur in it).
inline std::string cut_before(const std::string &text, std::string_view mark)
{
    const std::size_t at = text.find(mark);
    EXPECT_NE(at, std::string::npos) << mark;
    const std::size_t line_start = text.rfind('\n', at);
    return text.substr(0, line_start == std::string::npos ? 0 : line_start + 1);
}

// The text with the first line that holds mark replaced by line.
inline std::string with_line_replaced(const std::string &text, std::string_view mark, std::string_view line)
{
    const std::size_t at = text.find(mark);
    EXPECT_NE(at, std::string::npos) << mark;
    const std::size_t start = text.rfind('\n', at) + 1;
    const std::size_t end = text.find('\n', at);
    return text.substr(0, start) + std::string(line) + text.substr(end);
}

}  // namespace rptlink::testing

#endif
