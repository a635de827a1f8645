// The navigation document as a whole: its parts in order, the tree of chapters, sections and
// report groups with their blocks, the navigation tree handed to the caller, and the results.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document_common/document_files.h"
#include "frame/own_files.h"
#include "navigation/tree_writers.h"
#include "frame/anchor_names.h"
#include "navigation_fixtures.h"
#include "project_report/sample_reports.h"

namespace {

using namespace rptlink::testing;
using namespace rptlink::testing::navigation;

class NavigationDocument : public ::testing::Test {
protected:
    // The call's own files beside the document: its scratch file, the document being written.
    bool scratch_file_left() const
    {
        for (const std::string &name : directory_entries(files.directory().path()))
            if (name.ends_with(".rrr") || name.ends_with(".tmp"))
                return true;
        return false;
    }

    converter files;
    tree_builder tree;
};

TEST_F(NavigationDocument, ATreeWithoutChaptersHasTheTemplatePiecesAlone)
{
    files.report(lines({"report text"}));
    char title[512] = "";
    EXPECT_EQ(files.convert(tree.list({}), title), RPTLINK_NAV_DONE);
    EXPECT_EQ(files.document(), document_head("report.txt") + document_tail() + final_block);
    EXPECT_STREQ(title, "report.txt") << "an empty title buffer receives the report's file name";
    EXPECT_FALSE(scratch_file_left());

    // No title at all: the file name too; a title given is used as it is.
    EXPECT_EQ(files.convert(tree.list({})), RPTLINK_NAV_DONE);
    EXPECT_EQ(files.document(), document_head("report.txt") + document_tail() + final_block);
    char named[512] = "PLANT EXPANSION";
    EXPECT_EQ(files.convert(tree.list({}), named), RPTLINK_NAV_DONE);
    EXPECT_EQ(files.document(), document_head("PLANT EXPANSION") + document_tail() + final_block);
    EXPECT_STREQ(named, "PLANT EXPANSION");
}

TEST_F(NavigationDocument, ASecondCallWritesTheSameDocument)
{
    files.report(lines({"line"}));
    const rl_list chapters = tree.list({{"Chapter", tree.list({{"Topic", tree.record("Topic", 0, 5)}})}});
    ASSERT_EQ(files.convert(chapters), RPTLINK_NAV_DONE);
    const std::string first = files.document();
    ASSERT_EQ(files.convert(chapters), RPTLINK_NAV_DONE);
    EXPECT_EQ(files.document(), first);
    EXPECT_EQ(first.find(design_end), first.rfind(design_end)) << "the table's end piece is written once";
}

TEST_F(NavigationDocument, ATemplateWithoutTitleLineGivesResult17AndNoDocument)
{
    files.report(lines({"line"}));
    const std::string untitled = lines({"<html>", "<nav>_H1_START_", "</html>"});
    write_file(files.template_path(), untitled);
    char title[512] = "";
    EXPECT_EQ(files.convert(tree.list({}), title), RPTLINK_NAV_NO_TITLE_LINE);
    EXPECT_FALSE(file_exists(files.document_path()));
    EXPECT_STREQ(title, "");
    EXPECT_FALSE(scratch_file_left());
}

TEST_F(NavigationDocument, AFileThatCannotBeOpenedFailsTheDocument)
{
    files.report(lines({"line"}));
    const rl_list empty = tree.list({});
    const std::string report = files.report_path(), page_template = files.template_path();
    const std::string document = files.document_path();
    const std::string elsewhere = files.directory().file("no-dir") + "/document.htm";
    struct failing {
        const char *what;
        std::string report, page_template, document;
    };
    const std::vector<failing> cases = {
        {"report", files.directory().file("missing.txt"), page_template, document},
        {"template", report, files.directory().file("missing.htm"), document},
        {"document", report, page_template, elsewhere},
    };
    for (const failing &c : cases)
        EXPECT_EQ(list2_to_html(c.report.c_str(), empty, nullptr, nullptr, c.page_template.c_str(), c.document.c_str(),
                                files.items(), 0, 0),
                  RPTLINK_NAV_FILE_FAILED)
            << c.what;
    EXPECT_EQ(directory_entries(files.directory().path()).size(), 2u) << "nothing but the report and the template";
    // A scratch file name that is taken (here by a directory) is passed over for the next one.
    const std::string taken = files.directory().file(rptlink::own_file_name("leaf", 1, ".rrr"));
    std::filesystem::create_directory(taken);
    EXPECT_EQ(files.convert(empty), RPTLINK_NAV_DONE);
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    EXPECT_EQ(directory_entries(files.directory().path()).size(), 4u) << "the inputs, the document, the directory";
}

// The document writer ends its document through the files' completion, and reports a failed file
// when that fails: a scratch file that cannot be read back leaves the document without its blocks.
TEST_F(NavigationDocument, AScratchFileThatCannotBeReadBackIsADocumentNotWritten)
{
    files.report(lines({"line"}));
    write_file(files.document_path(), "an earlier document\n");
    std::optional<rptlink::document_files> opened = rptlink::document_files::open(
        files.report_path().c_str(), files.template_path().c_str(), files.document_path().c_str(), "leaf");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->body_file.path(), files.directory().file(rptlink::own_file_name("leaf", 1, ".rrr")));
    opened->body.write("a block\n");
    std::error_code error;
    if (!std::filesystem::remove(opened->body_file.path(), error))
        GTEST_SKIP() << "an open file cannot be removed on this system";
    EXPECT_FALSE(opened->complete("table", final_block, {}));
    opened.reset();
    EXPECT_EQ(files.document(), "an earlier document\n") << "the earlier document stays";
    EXPECT_EQ(directory_entries(files.directory().path()).size(), 3u) << "the report, the template, the document";
}

TEST_F(NavigationDocument, MarkerLinesBeforeTheTitleLineAreCopiedAndUsed)
{
    files.report(lines({"line"}));
    std::string moved = page_template;
    const std::string leaf_line = "<h3 id=\"_DEST_\">_LEAF1_</h3>\n";
    moved.erase(moved.find(leaf_line), leaf_line.size());
    moved.insert(moved.find("<title>"), leaf_line);
    // A "_TOPIC_" line that also holds "<!TO" is a reference, never written, whatever else it holds.
    moved.insert(moved.find("<!START"), "<!-- <!TO \"_TOPIC_\"> <!START -->\n");
    write_file(files.template_path(), moved);
    ASSERT_EQ(files.convert(tree.list({{"Chapter", tree.list({{"Topic", tree.record("Topic", 0, 100)}})}})), RPTLINK_NAV_DONE);
    EXPECT_EQ(files.document(),
              "<! RUV FILE>\n" + template_head + leaf_line + title_line("report.txt") + h1_start + chapter_entry("Chapter") +
                  s1_start + section_entry("Topic", "Topic") + s1_end + document_tail() + opens("Chapter") + opens("Topic") +
                  heading("Topic", "Topic") + "line\n" + closes("Topic") + closes("Chapter") + "\n" + final_block);
}

TEST_F(NavigationDocument, ChaptersSectionsAndReportGroupsMakeTheTreeAndTheBlocks)
{
    report_builder report;
    report.line("master text");
    const long summary = report.here();
    report.line("summary text");
    const long equipment = report.here();
    report.line("equipment text");
    const long costs = report.here();
    report.line("cost text");
    const long contract_summary = report.here();
    report.line("contract summary text");
    const long end_of_report = report.here();
    files.report(report.text());

    const std::string contract_title = "Summaries By Report Group" + std::string(19, ' ');
    const rl_list chapters = tree.list({
        {"Project Information", tree.list({{"Master summary", tree.record("Master summary", 0, summary)}})},
        {"Report Group Information",
         tree.list({
             {"Summary of report groups", tree.record("Summary of report groups", summary, equipment)},
             {"AREA 1", tree.list({{"Equipment List", tree.record("Equipment List", equipment, costs)},
                                   {"Report group cost summary",
                                    tree.record("Report group cost summary", costs, contract_summary)}})},
             {"AREA 2", tree.list({})},
             {contract_title, tree.record(contract_title, contract_summary, end_of_report)},
         })},
        {"Title # 2", tree.list({{"A _SUB1_ B", tree.record("A _SUB1_ B", 0, 0)}})},
        {"Empty", tree.list({})},
    });
    rl_list nav_tree = 0;
    ASSERT_EQ(files.convert(chapters, nullptr, &nav_tree), RPTLINK_NAV_DONE);

    const std::string contract_anchor = "Summaries_By_Report_Group" + std::string(19, '_');
    const std::string navigation =
        chapter_entry("Project Information") + s1_start + section_entry("Master summary", "Master_summary") + s1_end +
        chapter_entry("Report Group Information") + s1_start +
        section_entry("Summary of report groups", "Summary_of_report_groups") +
        section_entry("AREA 1", "AREA_1", true) + s2_start + section_entry("Equipment List", "Equipment_List_AREA_1") +
        section_entry("Report group cost summary", "Report_group_cost_summary_AREA_1") + s2_end +
        section_entry("AREA 2", "AREA_2", true) + s2_start + s2_end + section_entry(contract_title, contract_anchor) +
        s1_end + chapter_entry("Title # 2") + s1_start + section_entry("A _SUB1_ B", "A__SUB1__B") + s1_end +
        chapter_entry("Empty") + s1_start + s1_end;
    const std::string blocks =
        opens("Project_Information") + opens("Master_summary") + heading("Master summary", "Master_summary") +
        "master text\n" + closes("Master_summary") + closes("Project_Information") + "\n" +
        opens("Report_Group_Information") + opens("Summary_of_report_groups") +
        heading("Summary of report groups", "Summary_of_report_groups") + "summary text\n" +
        closes("Summary_of_report_groups") + opens("AREA_1") + opens("Equipment_List_AREA_1") +
        heading("Equipment List", "Equipment_List_AREA_1") + "equipment text\n" + closes("Equipment_List_AREA_1") +
        opens("Report_group_cost_summary_AREA_1") + heading("Report group cost summary", "Report_group_cost_summary_AREA_1") +
        "cost text\n" + closes("Report_group_cost_summary_AREA_1") + closes("AREA_1") + opens("AREA_2") + closes("AREA_2") +
        opens(contract_anchor) + heading(contract_title, contract_anchor) + "contract summary text\n" + closes(contract_anchor) +
        closes("Report_Group_Information") + "\n" + opens("Title_$_2") + opens("A__SUB1__B") +
        heading("A _SUB1_ B", "A__SUB1__B") + closes("A__SUB1__B") + closes("Title_$_2") + "\n" + opens("Empty") + closes("Empty") +
        "\n";
    EXPECT_EQ(files.document(), document_head("report.txt") + navigation + document_tail() + blocks + final_block);

    // The caller's tree: a topic's innermost list holds its title and its anchor name without
    // the report group's suffix.
    EXPECT_EQ(take_nav_tree(nav_tree),
              "[Project Information[Master summary[Master summary Master_summary]] Report Group Information["
              "Summary of report groups[Summary of report groups Summary_of_report_groups] AREA 1[Equipment List["
              "Equipment List Equipment_List] Report group cost summary[Report group cost summary "
              "Report_group_cost_summary]] AREA 2[] " +
                  contract_title + "[" + contract_title + " " + contract_anchor +
                  "]] Title # 2[A _SUB1_ B[A _SUB1_ B A__SUB1__B]] Empty[]]");
}

// In the report group chapter a section is a report group when its data is a group pair list
// (empty, or its entries carry list handles) and a topic otherwise; its title says nothing.
TEST_F(NavigationDocument, ReportGroupSectionsAreToldByTheirData)
{
    report_builder report;
    report.line("summary text");
    const long equipment = report.here();
    report.line("equipment text");
    const long end = report.here();
    files.report(report.text());
    const rl_list pair = tree.list({{"Equipment List", tree.record("Equipment List", equipment, end)}});
    struct section_case {
        std::string title;
        rl_list data;
        bool group;
        std::string block;  // between the section's markers
    };
    const std::vector<section_case> cases = {
        {"Summary Costs By Report Group", tree.record("Summary Costs By Report Group", 0, equipment), false,
         heading("Summary Costs By Report Group", "Summary_Costs_By_Report_Group") + "summary text\n"},
        {"AREA 1 SUMMARY REPORT GROUP", pair, true,
         opens("Equipment_List_AREA_1_SUMMARY_REPORT_GROUP") +
             heading("Equipment List", "Equipment_List_AREA_1_SUMMARY_REPORT_GROUP") + "equipment text\n" +
             closes("Equipment_List_AREA_1_SUMMARY_REPORT_GROUP")},
        {"AREA 2", tree.record("AREA 2 topic", equipment, end), false,
         heading("AREA 2 topic", "AREA_2_topic") + "equipment text\n"},
        {"Summary of report groups", tree.list({}), true, ""},
        {"AREA 3", 0, false, ""},
    };
    std::vector<std::pair<std::string, uint64_t>> sections;
    std::string navigation = chapter_entry("Report Group Information") + s1_start;
    std::string blocks = opens("Report_Group_Information");
    for (const section_case &c : cases) {
        sections.push_back({c.title, c.data});
        const std::string anchor = rptlink::anchor_base(c.title);
        navigation += section_entry(c.title, anchor, c.group);
        if (c.group) {
            navigation += s2_start;
            if (c.data == pair)
                navigation += section_entry("Equipment List", "Equipment_List_" + anchor);
            navigation += s2_end;
        }
        blocks += opens(anchor) + c.block + closes(anchor);
    }
    navigation += s1_end;
    blocks += closes("Report_Group_Information") + "\n";
    ASSERT_EQ(files.convert(tree.list({{"Report Group Information", tree.list(sections)}})), RPTLINK_NAV_DONE);
    EXPECT_EQ(files.document(), document_head("report.txt") + navigation + document_tail() + blocks + final_block);
}

// A contract report that leads the report groups under another title than the usual one, and a
// report group whose name holds the same words: the summary keeps its link and its text, the
// group its sub-entries.
TEST_F(NavigationDocument, AGroupSummaryUnderAnyTitleKeepsItsText)
{
    std::string text = with_line_replaced(contract_report().text, "SUMMARIES BY REPORT GROUP ",
                                          contents_entry("SUMMARY COSTS BY REPORT GROUP"));
    const std::string group = "AREA 100 SUMMARY REPORT GROUP";
    text = with_line_replaced(text, "AREA 100 PROCESS", group_entry(group, "- 20"));
    files.report(text);
    // By a path without a ".", so that the load's part file stays beside the report.
    const scoped_current_directory here(files.directory().path());
    char path[] = "report.txt";
    ASSERT_EQ(sp_link_splitter_htm(path, files.template_path().c_str(), files.document_path().c_str(), nullptr,
                                   files.items(), files.items(), 0),
              RPTLINK_NAV_DONE);

    const std::string document = files.document();
    const std::size_t chapter = document.find(chapter_entry("Report Group Information"));
    ASSERT_NE(chapter, std::string::npos);
    const std::string group_anchor = "AREA_100_SUMMARY_REPORT_GROUP";
    const std::string entries =
        chapter_entry("Report Group Information") + s1_start +
        section_entry("Summary Costs By Report Group", "Summary_Costs_By_Report_Group") +
        section_entry(group, group_anchor, true) + s2_start + section_entry("Equipment List", "Equipment_List_" + group_anchor) +
        section_entry("Report group cost summary", "Report_group_cost_summary_" + group_anchor) + s2_end + s1_end;
    EXPECT_EQ(document.substr(chapter, entries.size()), entries);

    report_builder summary;
    summary.line(" SUMMARIES BY REPORT GROUP").numbered_page("20").blank(3);
    EXPECT_EQ(files.block_content("Summary_Costs_By_Report_Group"),
              heading("Summary Costs By Report Group", "Summary_Costs_By_Report_Group") + summary.text());
    EXPECT_EQ(files.block_content("Equipment_List_" + group_anchor),
              heading("Equipment List", "Equipment_List_" + group_anchor) + " EQUIPMENT LIST, AREA 100\n");
}

TEST_F(NavigationDocument, NodesThatAreNotListsGetTheirEntryAndAnEmptyBlock)
{
    files.report(lines({"text"}));
    const rl_list not_a_list = 987654321;
    const rl_list record = tree.record("Group as topic", 0, 5);
    const rl_list chapters = tree.list({
        {"Appendices", tree.list({{"Zero", 0}, {"Dead", not_a_list}, {"No texts", tree.list({})},
                                  {"Chapter list", tree.list({{"x", 0}})}})},
        {"Report Group Information", tree.list({{"AREA 1", record}, {"AREA 2", not_a_list}})},
        {"Dead chapter", not_a_list},
    });
    ASSERT_EQ(files.convert(chapters), RPTLINK_NAV_DONE);
    // A group whose data word is a topic record is written as that topic; a handle the list
    // library does not know reads as an empty list, a group without sub-entries.
    const std::string navigation =
        chapter_entry("Appendices") + s1_start + section_entry("Zero", "Zero") + section_entry("Dead", "Dead") +
        section_entry("No texts", "No_texts") + section_entry("Chapter list", "Chapter_list") + s1_end +
        chapter_entry("Report Group Information") + s1_start + section_entry("AREA 1", "AREA_1") +
        section_entry("AREA 2", "AREA_2", true) + s2_start + s2_end + s1_end + chapter_entry("Dead chapter") + s1_start +
        s1_end;
    const std::string blocks = opens("Appendices") + opens("Zero") + closes("Zero") + opens("Dead") + closes("Dead") +
                               opens("No_texts") + closes("No_texts") + opens("Chapter_list") + closes("Chapter_list") +
                               closes("Appendices") + "\n" + opens("Report_Group_Information") + opens("AREA_1") +
                               heading("Group as topic", "Group_as_topic") + "text\n" + closes("AREA_1") +
                               opens("AREA_2") + closes("AREA_2") + closes("Report_Group_Information") + "\n" +
                               opens("Dead_chapter") + closes("Dead_chapter") + "\n";
    EXPECT_EQ(files.document(), document_head("report.txt") + navigation + document_tail() + blocks + final_block);
}

TEST_F(NavigationDocument, EntriesWithoutTargetAreFilledWithTheirTitleOnly)
{
    files.report(lines({"text"}));
    std::string plain = page_template;
    const std::string linked = "<li><a href=\"#_TARGET_NAME_\">_SUB1_</a>";
    plain.replace(plain.find(linked), linked.size(), "<li>_SUB1_ (_SUB1_)");
    write_file(files.template_path(), plain);
    ASSERT_EQ(files.convert(tree.list({{"Report Group Information", tree.list({{"AREA 1", tree.list({})}})}})), RPTLINK_NAV_DONE);
    EXPECT_NE(files.document().find("<li>AREA 1 (AREA 1)\n" + s2_start + s2_end), std::string::npos);
}

}  // namespace
