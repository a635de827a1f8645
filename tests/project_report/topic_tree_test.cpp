/*
 * Checks the steps between a loaded project report and the written document: nested topic lists
 * built from the section table, topic records read back, the subtitle taken from the input
 * statistics, and the export call that runs these steps together. The sample reports come with the
 * sections they must yield, so a test writes the text into a scratch directory, loads it and
 * compares the lists with those offsets. Lists are reached through handles: an entry's data word
 * holds the handle of the list below it, and 0 where there is none. All the fixtures work on the
 * one global report_structure, so a test must set or load the parts it depends on, and building a
 * tree also changes the table itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "project_report/report_structure.h"
#include "project_report/project_report_load.h"
#include "project_report/report_subtitle.h"
#include "project_report/topic_tree.h"
#include "rptlink/rptlink.h"
#include "sample_reports.h"
#include "support/fixtures.h"

namespace {

using rptlink::report_structure;
using rptlink::section_entry;
using namespace rptlink::testing;

// Copies the texts, so they can still be compared after the list is gone. The data words are
// ignored, which lets one helper read chapter lists, pair lists and records alike.
std::vector<std::string> texts_of(rl_list list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list2_length(list); ++i)
        texts.push_back(list2_get_item(list, i, nullptr));
    return texts;
}

// Goes one level down the tree: the data word of an entry is the handle of its child list. Calls
// nest, as in data_of(data_of(groups, 1), 0) for the first record of the first group after the
// summary row.
rl_list data_of(rl_list list, int position)
{
    uint64_t data = 0;
    list2_get_item(list, position, &data);
    return data;
}

// The record's four texts.
std::vector<std::string> record_of(rl_list list, int position) { return texts_of(data_of(list, position)); }

class TopicTree : public ::testing::Test {
protected:
    // The counter sits in the global structure and outlives a test; starting it from 0 keeps the
    // bulk summary sections independent of which tests ran before.
    void SetUp() override { report_structure->bulk_summary_counter = 0; }

    // Has to return void because ASSERT_EQ leaves the function it stands in with a plain return. A
    // failed load therefore ends this helper, while the calling test goes on.
    void load(const sample_report &report)
    {
        write_file("report.txt", report.text);
        ASSERT_EQ(rptlink::load_project_report("report.txt"), RPTLINK_NAV_DONE);
    }

    // The order of these two matters: current is built from directory's path, and members are
    // destroyed in reverse, so current goes first.
    scratch_directory directory;
    scoped_current_directory current{directory.path()};
};

TEST_F(TopicTree, TableOfContentsReportHasFourChapters)
{
    const sample_report report = table_of_contents_report();
    load(report);
    rptlink::topic_tree tree = rptlink::build_topic_tree();
    const rl_list root = tree.root();
    EXPECT_EQ(texts_of(root), (std::vector<std::string>{"Introduction", "Project Information",
                                                        "Report Group Information", "Appendices"}));
    EXPECT_EQ(texts_of(data_of(root, 0)), (std::vector<std::string>{"Title page", "Contents"}));
    // "Summary of report groups" is missing here although the table has it between "COA summary"
    // and "Field manpower": its category is 'R', not 'P', so it belongs to the group chapter.
    EXPECT_EQ(texts_of(data_of(root, 1)),
              (std::vector<std::string>{"Master summary", "Project data sheet", "COA summary", "Field manpower",
                                        "Schedule + cashflow", "Engineering", "Construction overhead",
                                        "Equipment rental"}));
    // A record holds title, start, end and page count, the numbers as decimal text. Section 2 is
    // the master summary, after the title page (0) and the contents (1).
    EXPECT_EQ(record_of(data_of(root, 1), 0),
              (std::vector<std::string>{"Master summary", std::to_string(report.sections[2].start),
                                        std::to_string(report.sections[2].end), "1"}));

    // The chapter row of the summary of report groups leads the group list; each group then
    // has its equipment list and cost summary in a pair list.
    const rl_list groups = data_of(root, 2);
    EXPECT_EQ(texts_of(groups), (std::vector<std::string>{"Summary of report groups", "AREA 100  PROCESS UNIT",
                                                          "AREA 200 UTILITIES"}));
    // The summary row leads straight to a topic record, unlike the group rows after it, whose data
    // is a pair list with one more level below.
    EXPECT_EQ(record_of(groups, 0)[0], "Summary of report groups");
    for (int group : {1, 2}) {
        const rl_list pair = data_of(groups, group);
        EXPECT_EQ(texts_of(pair), (std::vector<std::string>{"Equipment List", "Report group cost summary"}));
        // Table positions in the sample: the heading "AREA 100" is 11 and its two reports are 12
        // and 13; "AREA 200" is 14, so its equipment list is 15.
        const std::size_t equipment_list = group == 1 ? 12 : 15;
        EXPECT_EQ(record_of(pair, 0),
                  (std::vector<std::string>{"Equipment List", std::to_string(report.sections[equipment_list].start),
                                            std::to_string(report.sections[equipment_list].end),
                                            std::to_string(report.sections[equipment_list].pages)}));
    }

    // The input statistics have no page line: the record shows 1, and so does the table now.
    const rl_list appendix_list = data_of(root, 3);
    EXPECT_EQ(texts_of(appendix_list), (std::vector<std::string>{"Design data sheets", "Bulk summary, groups",
                                                                 "Input stats", "Barcharts"}));
    EXPECT_EQ(record_of(appendix_list, 2)[3], "1");
    // The next-to-last section is "Input stats", with the bar charts after it. The sample lists it
    // with 0 pages, so the 1 found here was written into the table while the tree was built.
    EXPECT_EQ(report_structure->section_table[report_structure->section_table.size() - 2].page_count, 1u);
}

TEST_F(TopicTree, ContractReportHasFiveChaptersAndItsGroupSummaryFirst)
{
    load(contract_report());
    rptlink::topic_tree tree = rptlink::build_topic_tree();
    const rl_list root = tree.root();
    EXPECT_EQ(texts_of(root), (std::vector<std::string>{"Introduction", "Project Information", "Contract Information",
                                                        "Report Group Information", "Appendices"}));
    EXPECT_EQ(texts_of(data_of(root, 0)), (std::vector<std::string>{"Title page", "Contract structure", "Contents"}));
    // Names read in capitals are put in initial capitals, in the table as well.
    EXPECT_EQ(texts_of(data_of(root, 1))[0], "Master Summary" + std::string(30, ' '));
    // The 14 letters and 30 blanks make up the 44 characters of a padded contents title; the
    // change of case must keep the padding.
    EXPECT_EQ(report_structure->section_table[3].name, "Master Summary" + std::string(30, ' '));
    // The sample has two contract reports, but the second is the summary by report group with
    // category 'R', so it leads the group list below instead of standing here.
    EXPECT_EQ(texts_of(data_of(root, 2)), std::vector<std::string>{"Contract C-01 Process Units"});
    const rl_list groups = data_of(root, 3);
    EXPECT_EQ(texts_of(groups), (std::vector<std::string>{"Summaries By Report Group ", "AREA 100 PROCESS"}));
    // Four texts mark a topic record; a pair list in this place would have two.
    EXPECT_EQ(record_of(groups, 0).size(), 4u);
    EXPECT_EQ(texts_of(data_of(groups, 1)), (std::vector<std::string>{"Equipment List", "Report group cost summary"}));
}

// Fills the section table by hand with names and categories and calls build_group_list directly,
// which allows orders of sections that the two sample reports do not have.
TEST_F(TopicTree, GroupListFromTheTableAsItStands)
{
    struct record {
        const char *name;
        char category;
    };
    struct table_case {
        const char *what;
        std::vector<record> records;
        std::vector<std::string> groups;      // the group list's texts
        std::vector<std::size_t> pair_sizes;  // the sizes of the pair lists, one per group
    };
    // Two rules show in these tables. A leading summary is put in initial capitals, while group
    // names stay as read, even one that contains the words of a summary. A group takes the
    // sections that follow its heading as far as the table goes: "AREA 2" has one section left
    // after it, so its list has size 1 and not 2.
    const std::vector<table_case> cases = {
        {"no report groups", {{"Title page", 'F'}, {"Input stats", 'A'}}, {}, {}},
        {"a first group that is no summary",
         {{"Title page", 'F'}, {"AREA 1", 'R'}, {"Equipment List", 'R'}, {"Report group cost summary", 'R'}},
         {"AREA 1"},
         {2}},
        {"the summary, chapters between it and the groups",
         {{"SUMMARY OF REPORT GROUPS", 'R'}, {"Field manpower", 'P'}, {"AREA 1", 'R'}, {"Equipment List", 'R'},
          {"Report group cost summary", 'R'}, {"Design data sheets", 'A'}},
         {"Summary Of Report Groups", "AREA 1"},
         {2}},
        {"a contract report that leads the groups under another title, a group named with the same words",
         {{"SUMMARY COSTS BY REPORT GROUP", 'R'}, {"AREA 1 SUMMARY REPORT GROUP", 'R'}, {"Equipment List", 'R'},
          {"Report group cost summary", 'R'}},
         {"Summary Costs By Report Group", "AREA 1 SUMMARY REPORT GROUP"},
         {2}},
        {"a heading at the end of the table",
         {{"AREA 1", 'R'}, {"Equipment List", 'R'}, {"Report group cost summary", 'R'}, {"AREA 2", 'R'},
          {"Equipment List", 'R'}},
         {"AREA 1", "AREA 2"},
         {2, 1}},
    };
    for (const table_case &c : cases) {
        SCOPED_TRACE(c.what);
        report_structure->section_table.clear();
        for (const record &r : c.records) {
            section_entry &entry = report_structure->section_table.add();
            entry.name = r.name;
            entry.category = r.category;
        }
        rptlink::topic_tree tree;
        const rl_list groups = rptlink::build_group_list(tree);
        EXPECT_EQ(texts_of(groups), c.groups);
        std::vector<std::size_t> pair_sizes;
        // Rows that begin with "AREA" are groups. The summary row is passed over because its data
        // is a topic record, whose four texts would otherwise be counted as a pair list of size 4.
        for (int i = 0; i < list2_length(groups); ++i)
            if (c.groups[static_cast<std::size_t>(i)].rfind("AREA", 0) == 0)
                pair_sizes.push_back(static_cast<std::size_t>(list2_length(data_of(groups, i))));
        EXPECT_EQ(pair_sizes, c.pair_sizes);
    }
}

TEST_F(TopicTree, EveryListGoesWithTheTree)
{
    load(table_of_contents_report());
    // Declared outside the inner block so that the handles outlive the tree and can be tried after
    // its destruction. They cover three depths: the root, a chapter's list and a record below a
    // pair list.
    rl_list root = 0, groups = 0, record = 0;
    {
        rptlink::topic_tree tree = rptlink::build_topic_tree();
        root = tree.root();
        groups = data_of(root, 2);
        record = data_of(data_of(groups, 1), 0);
        // Without this check the zero lengths at the end would prove nothing, since a wrong handle
        // would read as empty from the start.
        ASSERT_GT(list2_length(record), 0);
        rptlink::topic_tree moved = std::move(tree);
        // The moved-from tree must give up its root, as both objects are destroyed at the end of
        // this block and the lists now belong to moved.
        EXPECT_EQ(tree.root(), 0u);
        EXPECT_EQ(moved.root(), root);
    }
    // The list library never hands out a handle again; deleted ones read as empty.
    EXPECT_EQ(list2_length(root), 0);
    EXPECT_EQ(list2_length(groups), 0);
    EXPECT_EQ(list2_length(record), 0);
}

TEST_F(TopicTree, TopicRecordsReadBack)
{
    const sample_report report = contract_report();
    load(report);
    rptlink::topic_tree tree;
    // Builds a single record for table position 1, the contract structure, without building the
    // rest of the tree.
    const auto topic = rptlink::read_topic_record(rptlink::make_topic_record(tree, 1));
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->title, "Contract structure");
    EXPECT_EQ(topic->start_pos, report.sections[1].start);
    EXPECT_EQ(topic->end_pos, report.sections[1].end);
    EXPECT_EQ(topic->page_count, 1u);
    EXPECT_FALSE(rptlink::read_topic_record(tree.create_list()));
}

// Every reader of a topic record (the navigation document, the command line, the tests) reads
// it the same way; a group pair list is none.
TEST_F(TopicTree, TopicRecordsAndGroupPairListsAreToldApart)
{
    rptlink::topic_tree tree;
    // A real list whose handle serves below as the data word of entries that lead to another list.
    const rl_list record = tree.create_list();
    for (const char *text : {"Equipment List", "10", "20", "1"})
        list2_append_to_end(record, text, 0);
    // One list to build and what both readers must say of it. The numbers stay 0 where no record
    // is read, and they are not compared then.
    struct record_case {
        const char *what;
        std::vector<std::pair<std::string, uint64_t>> entries;
        bool read;
        long long start = 0, end = 0;
        unsigned pages = 0;
        bool pair_list = false;
    };
    const long long largest = std::numeric_limits<rptlink::file_offset>::max();
    // Three texts are the least that make a record; a missing page count reads as 0. Numbers are
    // read from the leading digits after blanks, so "80 end" gives 80, while "-1" gives 0 because
    // a sign is no digit. Values too large stop at the type's maximum: twenty nines exceed any
    // 64-bit integer. A single entry with a data word makes the list a pair list, even when it has
    // four entries.
    const std::vector<record_case> cases = {
        {"four texts", {{"T", 0}, {"120", 0}, {"4500", 0}, {"3", 0}}, true, 120, 4500, 3},
        {"blanks before the digits, text after them", {{"T", 0}, {" \t7", 0}, {"80 end", 0}, {"2x", 0}}, true, 7, 80, 2},
        {"no digits", {{"T", 0}, {"start", 0}, {"-1", 0}, {"", 0}}, true, 0, 0, 0},
        {"positions beyond any file",
         {{"T", 0}, {"99999999999999999999", 0}, {"20000000000000000000", 0}, {"99999999999", 0}},
         true, largest, largest, std::numeric_limits<unsigned>::max()},
        {"no page count", {{"T", 0}, {"1", 0}, {"2", 0}}, true, 1, 2, 0},
        {"no end", {{"T", 0}, {"1", 0}}, false},
        {"a group pair list", {{"Equipment List", record}}, false, 0, 0, 0, true},
        {"a list of four with a list among them", {{"T", 0}, {"1", 0}, {"2", record}, {"1", 0}}, false, 0, 0, 0, true},
    };
    for (const record_case &c : cases) {
        SCOPED_TRACE(c.what);
        const rl_list list = tree.create_list();
        for (const auto &[text, data] : c.entries)
            list2_append_to_end(list, text.c_str(), data);
        const auto topic = rptlink::read_topic_record(list);
        ASSERT_EQ(topic.has_value(), c.read);
        EXPECT_EQ(rptlink::is_group_pair_list(list), c.pair_list);
        if (!topic)
            continue;
        EXPECT_EQ(topic->title, "T");
        EXPECT_EQ(topic->start_pos, c.start);
        EXPECT_EQ(topic->end_pos, c.end);
        EXPECT_EQ(topic->page_count, c.pages);
    }
    // An empty list is a group without sub-entries; the data word 0 is no list.
    EXPECT_TRUE(rptlink::is_group_pair_list(tree.create_list()));
    EXPECT_FALSE(rptlink::is_group_pair_list(0));
    EXPECT_FALSE(rptlink::read_topic_record(0));
}

// The subtitle is read from the report at the "Input stats" record's offset.
class ReportSubtitle : public ::testing::Test {
protected:
    void SetUp() override
    {
        report_structure->report_subtitle.clear();
        report_structure->section_table.clear();
        section_entry &statistics = report_structure->section_table.add();
        statistics.name = "Input stats";
        // Must equal the length of the text that subtitle_of puts before the statistics: "TITLE
        // PAGE" takes offsets 0 to 9, so the first card starts at 10.
        statistics.start_pos = 10;
    }

    // Writes the given cards as the whole statistics section and returns what the reader gives,
    // null when there is no subtitle. Repeated calls in a test overwrite the same file but leave
    // the stored report_subtitle as the last call left it.
    const std::string *subtitle_of(const std::vector<std::string> &statistics)
    {
        std::string text = "TITLE PAGE";  // ten characters before the statistics
        for (const std::string &line : statistics)
            text += line + "\n";
        write_file(path, text, line_ends::lf);
        return rptlink::get_report_subtitle(path.c_str());
    }

    scratch_directory directory;
    const std::string path = directory.file("report.txt");
};

// Cards that are long enough to count as cards but carry no title, used to push a title card to a
// chosen line.
std::vector<std::string> filler(int count) { return std::vector<std::string>(static_cast<std::size_t>(count), "  1*  CARD"); }

std::vector<std::string> operator+(std::vector<std::string> lines, const std::vector<std::string> &more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST_F(ReportSubtitle, TakenFromTheFirstTitleCard)
{
    // Of two T 1 cards the first is taken, and the blanks around its title are dropped.
    const std::string *subtitle = subtitle_of(filler(3) + std::vector<std::string>{"  2*  T 1   EXAMPLE PLANT   ", "  2*  T 1   LATER"});
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(*subtitle, "EXAMPLE PLANT");
    EXPECT_EQ(report_structure->report_subtitle, "EXAMPLE PLANT");
    // The text between positions 6 and 65 of the trimmed card.
    subtitle = subtitle_of({"2*T 1 xxNAME" + std::string(55, 'y') + "zCUT"});
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(*subtitle, "NAME" + std::string(55, 'y') + "z");
}

TEST_F(ReportSubtitle, CardLateOrWithoutT1GivesNone)
{
    const std::vector<std::string> card{"  2*  T 1   EXAMPLE PLANT"};
    // The first card of two or more characters after the 100th line still counts; short lines
    // do not count as such.
    EXPECT_TRUE(subtitle_of(filler(100) + card));
    EXPECT_TRUE(subtitle_of(filler(100) + std::vector<std::string>{"", " ", "x"} + card));
    // With 100 filler lines the title card is the first one past the limit and is still looked at;
    // with 101 the last filler takes that place. In the next check "xx" does the same, being just
    // long enough to count.
    EXPECT_FALSE(subtitle_of(filler(101) + card));
    EXPECT_FALSE(subtitle_of(filler(100) + std::vector<std::string>{"xx"} + card));

    report_structure->report_subtitle = "EARLIER REPORT";
    // The T 2 card comes first and ends the search, so the T 1 card after it is not used.
    EXPECT_FALSE(subtitle_of({"  2*  T 2   SECOND TITLE", "  2*  T 1   EXAMPLE PLANT"}));
    // A failed search leaves the stored subtitle alone, so the returned pointer, not this field,
    // tells whether the report has one.
    EXPECT_EQ(report_structure->report_subtitle, "EARLIER REPORT");
    // Two more ways to find none: a file that ends where the statistics should start, and a table
    // without an "Input stats" section.
    EXPECT_FALSE(subtitle_of({}));
    report_structure->section_table.clear();
    EXPECT_FALSE(subtitle_of(card));
}

TEST_F(ReportSubtitle, DocumentTitleHasRoomForTheFileName)
{
    const std::string long_path = directory.file(std::string(200, 'r') + ".txt");
    // No subtitle is stored at this point, so the title is empty, yet the buffer must still hold
    // the whole path and its terminating null.
    const std::vector<char> title = rptlink::document_title(long_path.c_str());
    EXPECT_GE(title.size(), long_path.size() + 1);
    EXPECT_EQ(title[0], '\0');
    subtitle_of({"  2*  T 1   EXAMPLE PLANT"});
    const std::vector<char> named = rptlink::document_title(path.c_str());
    // The size is that of the buffer, not of the title: "EXAMPLE PLANT" needs 14 characters with
    // its null, but at least 128 are given.
    EXPECT_GE(named.size(), 128u);
    EXPECT_STREQ(named.data(), "EXAMPLE PLANT");
}

// The export prepares the report and hands it to the document writer; without a template here
// the writer reports the file it could not open, after the preparation is done.
constexpr int no_template = RPTLINK_NAV_FILE_FAILED;

class LinkSplitter : public TopicTree {
protected:
    // The export takes a writable path and may change its first character, so the text is copied
    // into a member buffer that converted_path can read after the call.
    int convert(std::string path)
    {
        buffer_.assign(path.begin(), path.end());
        // assign copies the characters alone; the C interface needs the terminating null.
        buffer_.push_back('\0');
        return sp_link_splitter_htm(buffer_.data(), "navigation.htm", "document.htm", nullptr, 0, 0, 0);
    }
    std::string converted_path() const { return buffer_.data(); }

    std::vector<char> buffer_;
};

TEST_F(LinkSplitter, ReportsTheLoadCodeAfterItsMessage)
{
    message_capture messages;
    EXPECT_EQ(sp_link_splitter_htm(nullptr, "", "", nullptr, 0, 0, 0), RPTLINK_LOAD_BAD_PATH);
    EXPECT_EQ(convert("missing.txt"), RPTLINK_LOAD_REPORT_NOT_OPENED);
    // Drops the end line of the input statistics and all that follows, so the report breaks off
    // inside that section after the earlier ones were read.
    write_file("cut.txt", cut_before(table_of_contents_report().text, " *** END OF"));
    EXPECT_EQ(convert("cut.txt"), RPTLINK_LOAD_INPUT_STATISTICS_ENDED);
    // One message for each of the three calls, in call order, with the number of the code
    // returned.
    EXPECT_EQ(messages.messages(), (std::vector<std::string>{"Error while loading report: 7",
                                                             "Error while loading report: 8",
                                                             "Error while loading report: 22"}));
    // The cut report had many sections before the break; a failed load must not leave them in the
    // table.
    EXPECT_TRUE(report_structure->section_table.empty());
}

TEST_F(LinkSplitter, PreparesALoadableReport)
{
    message_capture messages;
    write_file("report.txt", contract_report().text);
    // This code is the good outcome here: it shows that loading succeeded and the export got as
    // far as the writer, which adds no message of its own.
    EXPECT_EQ(convert("report.txt"), no_template);
    EXPECT_TRUE(messages.messages().empty());
    // The name in initial capitals shows that the topic tree was built, and the subtitle that the
    // T 1 card in the sample's input statistics was read.
    EXPECT_EQ(report_structure->section_table[3].name, "Master Summary" + std::string(30, ' '));
    EXPECT_EQ(report_structure->report_subtitle, "EXAMPLE PLANT EXPANSION");
}

TEST_F(LinkSplitter, UpperCasesTheFirstCharacterOfADriveLetterPath)
{
    // The file does not exist, yet the path has changed afterwards: the first letter is converted
    // even when the load then fails.
    EXPECT_EQ(convert("c:missing.txt"), RPTLINK_LOAD_REPORT_NOT_OPENED);
    EXPECT_EQ(converted_path(), "C:missing.txt");
    write_file("report.txt", contract_report().text);
#if defined(_WIN32)
    // Windows upper-cases every first character; its file names do not tell the cases apart.
    EXPECT_EQ(convert("report.txt"), no_template);
    EXPECT_EQ(converted_path(), "Report.txt");
#else
    // Elsewhere another first character would name another file: it stays as it is.
    EXPECT_EQ(convert("report.txt"), no_template);
    EXPECT_EQ(converted_path(), "report.txt");
    // A colon in second place is not enough: the character before it must be a letter, so this
    // path keeps its form.
    EXPECT_EQ(convert("1:report.txt"), RPTLINK_LOAD_REPORT_NOT_OPENED);
    EXPECT_EQ(converted_path(), "1:report.txt");
#endif
}

}  // namespace
