// Files that are not a call's to change: a user's files beside the outputs under the names of
// the library's scratch and part files, an earlier document at the output's path, the report
// itself, and whatever the report's path runs through. Every export leaves them as they were,
// whether it succeeds or fails, and leaves no file of its own behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/platform.h"
#include "support/fixtures.h"
#include "support/sample_inputs.h"
#include "rptlink/rptlink.h"

namespace rptlink::testing {
namespace {

std::vector<char> writable(const std::string &text) { return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1); }

// Every file under a directory, with its bytes, by its path below it.
std::map<std::string, std::string> tree_files(const std::filesystem::path &root)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), root).generic_string()] = read_file(entry.path().string());
    return files;
}

class FilesNotTheCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_file(report, read_file(samples::item_report));
        write_file(project_report, read_file(samples::project_pages_report));
        write_file(contents_report, read_file(samples::contents_report));
        write_file(page_template, read_file(samples::item_page_template));
        write_file(document_template, read_file(samples::item_report_template));
        write_file(navigation_template, read_file(samples::navigation_template));
        write_file(no_title, "<html>no title line</html>\n");
        samples::fill_item_list(items);
        std::filesystem::create_directories(out.path());
    }

    // One export's run into the output directory, and its result.
    struct run {
        const char *name;
        std::function<int()> call;
        int result;
        bool writes_document = false;  // document.htm, when it succeeds
        bool fails = false;
    };
    std::vector<run> runs()
    {
        const std::string none = out.file("none");
        return {
            {"item pages", [this] { return split(RUX_Create_indiv_files, report, page_template); }, 1},
            {"item pages without template", [=, this] { return split(RUX_Create_indiv_files, report, none); }, 0, false, true},
            {"project item pages", [this] { return split(RUV_create_indiv_files, project_report, page_template); }, 1},
            {"item document", [this] { return item_document(document_template); }, 1, true},
            {"item document without title", [this] { return item_document(no_title); }, 0, true, true},
            {"earlier item document", [this] { return earlier_document(document_template); }, 1, true},
            {"earlier item document without title", [this] { return earlier_document(no_title); }, 0, true, true},
            {"navigation document", [this] { return navigation(navigation_template); }, 0, true},
            {"navigation document without title", [this] { return navigation(no_title); }, 17, true, true},
            {"plain page", [this] { return ruv_extract_create_htm_file("text", document.c_str()); }, 1, true},
        };
    }

    int split(int (*splitter)(const char *, const char *, const char *, rl_list, rl_list, rl_list, rl_list),
              const std::string &from, const std::string &with)
    {
        host_list numbers, pages, texts;
        return splitter(from.c_str(), with.c_str(), out.with_separator().c_str(), numbers, pages, texts, items);
    }
    int item_document(const std::string &with)
    {
        return rux_to_html(report.c_str(), with.c_str(), document.c_str(), items, items, 0);
    }
    int earlier_document(const std::string &with)
    {
        auto r = writable(report), t = writable(with), h = writable(document);
        return rux_to_html_old(r.data(), t.data(), h.data(), reinterpret_cast<void *>(static_cast<uintptr_t>(items.handle())));
    }
    int navigation(const std::string &with)
    {
        auto path = writable(contents_report);
        return sp_link_splitter_htm(path.data(), with.c_str(), document.c_str(), nullptr, items, items, 0);
    }

    scratch_directory input;
    scratch_directory out;
    const std::string report = input.file("report.txt");
    const std::string project_report = input.file("project.txt");
    const std::string contents_report = input.file("contents.txt");
    const std::string page_template = input.file("page-template.htm");
    const std::string document_template = input.file("document-template.htm");
    const std::string navigation_template = input.file("navigation-template.htm");
    const std::string no_title = input.file("no-title.htm");
    const std::string document = out.file("document.htm");
    host_list items;
};

TEST_F(FilesNotTheCalls, UsersFilesUnderTheNamesOfScratchAndPartFilesSurviveEveryRun)
{
    // The sample report's items 1 and 7 have pieces of each kind: under earlier versions these
    // were the names of their part files.
    const std::vector<std::string> users_files = {"leaf.rrr", "ruxleaf.rrr", "P000001.tmp", "M000001.tmp",
                                                  "B000007.tmp", "document.htm.tmp"};
    for (const run &r : runs()) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove_all(out.path());
        std::filesystem::create_directories(out.path());
        for (const std::string &name : users_files)
            write_file(out.file(name), "the user's own " + name + "\n");
        EXPECT_EQ(r.call(), r.result);
        for (const std::string &name : users_files)
            EXPECT_EQ(read_file(out.file(name)), with_line_ends("the user's own " + name + "\n", host_line_ends)) << name;
        EXPECT_EQ(own_files_in(out.path()), std::vector<std::string>{});
    }
}

TEST_F(FilesNotTheCalls, FailedConversionLeavesTheEarlierDocumentAsItWas)
{
    for (const run &r : runs()) {
        if (!r.writes_document || !r.fails)
            continue;
        SCOPED_TRACE(r.name);
        write_file(document, "<html>a good earlier document</html>\n");
        EXPECT_EQ(r.call(), r.result);
        EXPECT_EQ(read_file(document), with_line_ends("<html>a good earlier document</html>\n", host_line_ends));
        EXPECT_EQ(directory_entries(out.path()), std::vector<std::string>{"document.htm"});
    }
}

TEST_F(FilesNotTheCalls, DocumentThatAHostHoldsOpenIsStillWritten)
{
    // A host that shows the earlier document holds it open; where a move cannot replace it then
    // (Windows), the document is written in place.
    for (const run &r : runs()) {
        if (!r.writes_document || r.fails)
            continue;
        SCOPED_TRACE(r.name);
        ASSERT_EQ(r.call(), r.result);
        const std::string complete = read_file(document);
        write_file(document, "<html>a good earlier document</html>\n");
        std::FILE *held = std::fopen(document.c_str(), "r");
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(r.call(), r.result);
        std::fclose(held);
        EXPECT_EQ(read_file(document), complete);
        EXPECT_EQ(directory_entries(out.path()), std::vector<std::string>{"document.htm"});
    }
}

// The part file of a project report goes beside the report; a "." in a directory's name is no
// start of the report's suffix, and a file that has the part file's name is left as it is.
struct report_path_case {
    const char *name;
    std::string report;     // relative to the current directory, "work"
    int result;             // of sp_link_splitter_htm
    std::string part_file;  // made by the run; empty for none
};

void PrintTo(const report_path_case &c, std::ostream *out) { *out << c.name; }

class ReportPaths : public ::testing::TestWithParam<report_path_case> {};

const std::string sep(1, directory_separator);

TEST_P(ReportPaths, PutThePartFileBesideTheReportAndTouchNothingElse)
{
    const report_path_case &c = GetParam();
    scratch_directory root;
    for (const char *directory : {"work", "v1.2", "john.doe"})
        std::filesystem::create_directories(root.path() / directory);
    scoped_current_directory current(root.path() / "work");
    write_file(c.report, read_file(samples::contents_report));
    write_file((root.path() / "old.1p").string(), "an earlier run's part file\n");
    write_file((root.path() / "template.htm").string(), read_file(samples::navigation_template));
    const auto before = tree_files(root.path());

    auto path = writable(c.report);
    const std::string document = (root.path() / "document.htm").string();
    EXPECT_EQ(sp_link_splitter_htm(path.data(), (root.path() / "template.htm").string().c_str(), document.c_str(),
                                   nullptr, 0, 0, 0),
              c.result);
    auto after = tree_files(root.path());
    if (c.result == 0) {
        EXPECT_EQ(after.erase("document.htm"), 1u);
    }
    if (!c.part_file.empty()) {
        const std::string made = std::filesystem::relative(c.part_file, root.path()).generic_string();
        EXPECT_EQ(after.count(made), 1u) << "no part file " << made;
        EXPECT_EQ(after[made], "") << made;
        after.erase(made);
    }
    EXPECT_EQ(after, before) << "files made, changed or emptied besides the part file";
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ReportPaths,
    ::testing::Values(
        report_path_case{"DottedDirectory", "../v1.2/report.txt", 0, "../v1.2/report.1p"},
        report_path_case{"DottedUserDirectory", ".." + sep + "john.doe" + sep + "r.rpt", 0, "../john.doe/r.1p"},
        report_path_case{"ParentDirectory", "../r.txt", 0, "../r.1p"},
        report_path_case{"CurrentDirectory", "./r.txt", 0, "./r.1p"},
        report_path_case{"NoPointInTheFileName", "../v1.2/report", 7, ""},
        // A file with the part file's name: an earlier run's, or the report itself.
        report_path_case{"PartFileThere", "../old.txt", 0, ""},
        report_path_case{"ReportNamedLikeItsPartFile", "../plant.1p", 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rptlink::testing
