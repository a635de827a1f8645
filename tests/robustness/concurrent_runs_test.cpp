// Runs that meet in one output folder: several processes splitting and converting into it at
// once, and a run killed in the middle. Every page a run hands out is its own and whole, every
// document is one run's whole document, and a killed run leaves no half file under an output's
// name, only its own scratch files, named by its process id.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "support/fixtures.h"
#include "support/sample_inputs.h"
#include "rptlink/rptlink.h"

namespace rptlink::testing {
namespace {

#if !defined(_WIN32)

// Every piece goes into the page; the last line shows that the page was written to its end.
const std::string page_template = "_ITEM_NUM_\n_ITEM_PAGE_\n_ITEM_MAXI_\n_ITEM_BULK_\nEND OF PAGE\n";

// An item report of count equipment sheets numbered from first on, each sheet with body_lines
// lines of text and a summary block.
std::string item_report(int first, int count, int body_lines)
{
    std::string report;
    for (int number = first; number < first + count; ++number) {
        std::string body;
        for (int line = 0; line < body_lines; ++line)
            body += "  ITEM " + std::to_string(number) + " LINE " + std::to_string(line) +
                    "  PUMP CASING AND IMPELLER, CARBON STEEL, DESIGN PRESSURE 16 BAR\n";
        report += equipment_page(std::to_string(number), body + summary_block("  INSTALLED DIRECT COST  1,000 INST'L"));
    }
    return report + lines({"\f", "  JOB SUMMARY"});
}

// Starts body(0) ... body(count - 1) in child processes of their own, lets them all go at once
// and waits for them; each child's exit status (-1 for a child that did not exit by itself).
std::vector<int> run_at_once(int count, const std::function<int(int)> &body)
{
    int gate[2];
    if (pipe(gate) != 0)
        return {};
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            close(gate[1]);
            char ignored;
            while (read(gate[0], &ignored, 1) > 0) {
            }
            _exit(body(i));
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // every child reads the end of the pipe now
    std::vector<int> statuses;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

// The files of a folder that are not in names.
std::vector<std::string> others(const std::filesystem::path &folder, const std::set<std::string> &names)
{
    std::vector<std::string> left;
    for (const std::string &name : directory_entries(folder))
        if (!names.count(name))
            left.push_back(name);
    return left;
}

// One child's inputs and what each of its runs writes when it runs alone.
struct run_inputs {
    std::string report;          // its item report
    std::string project_report;  // its project report, in a folder of its own (its part file goes there)
    std::map<std::string, std::string> pages;  // by item number
    std::string document;
    std::string navigation;
};

class ConcurrentRuns : public ::testing::Test {
protected:
    static constexpr int children = 6;
    static constexpr int items_each = 60;

    void SetUp() override
    {
        write_file(template_path, page_template);
        write_file(document_template, read_file(samples::item_report_template));
        for (int child = 0; child < children; ++child) {
            run_inputs run;
            const std::filesystem::path place = input.path() / ("child" + std::to_string(child));
            std::filesystem::create_directories(place);
            run.report = (place / "report.txt").string();
            run.project_report = (place / "project.txt").string();
            write_file(run.report, item_report(1000 * (child + 1), items_each, 20));
            write_file(run.project_report,
                       read_file(child % 2 ? samples::contract_report : samples::contents_report));
            write_alone(run, input.path() / ("alone" + std::to_string(child)));
            runs.push_back(std::move(run));
        }
    }

    // What a run writes alone, in a folder of its own: its pages, its document and, when it has
    // a project report, its navigation document.
    void write_alone(run_inputs &run, const std::filesystem::path &alone)
    {
        std::filesystem::create_directories(alone);
        host_list numbers, names;
        EXPECT_EQ(split(run, alone.string() + "/", numbers, names), 1);
        const auto entries = numbers.texts();
        const auto page_names = names.texts();
        for (std::size_t i = 0; i < entries.size() && i < page_names.size(); ++i)
            run.pages[entries[i]] = read_file((alone / page_names[i]).string());
        EXPECT_EQ(convert(run, (alone / "report.htm").string()), 1);
        run.document = read_file((alone / "report.htm").string());
        if (run.project_report.empty())
            return;
        EXPECT_EQ(navigate(run, (alone / "navigation.htm").string()), RPTLINK_NAV_DONE);
        run.navigation = read_file((alone / "navigation.htm").string());
    }

    int split(const run_inputs &run, const std::string &folder, rl_list numbers, rl_list names)
    {
        host_list texts;
        return RUX_Create_indiv_files(run.report.c_str(), template_path.c_str(), folder.c_str(), numbers, names, texts,
                                      items);
    }
    int convert(const run_inputs &run, const std::string &document)
    {
        return rux_to_html(run.report.c_str(), document_template.c_str(), document.c_str(), items, items, 0);
    }
    int navigate(const run_inputs &run, const std::string &document)
    {
        std::vector<char> path(run.project_report.begin(), run.project_report.end());
        path.push_back('\0');
        return sp_link_splitter_htm(path.data(), samples::navigation_template.c_str(), document.c_str(), nullptr, items,
                                    items, 0);
    }

    scoped_environment_variable epoch{"SOURCE_DATE_EPOCH", "86400"};
    scratch_directory input;
    scratch_directory out;
    const std::string template_path = input.file("page-template.htm");
    const std::string document_template = input.file("document-template.htm");
    host_list items;
    std::vector<run_inputs> runs;
};

TEST_F(ConcurrentRuns, RunsIntoOneFolderAtOnceKeepToTheirOwnFiles)
{
    const std::string folder = out.with_separator();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove_all(out.path());
        std::filesystem::create_directories(out.path());
        // Each child splits its report, converts it and its project report into the folder, and
        // leaves the pages it was handed in a list beside its report: "<page> <item>" lines.
        const std::vector<int> statuses = run_at_once(children, [&](int child) {
            const run_inputs &run = runs[static_cast<std::size_t>(child)];
            host_list numbers, names;
            int failures = split(run, folder, numbers, names) == 1 ? 0 : 1;
            std::ofstream list(run.report + ".pages");
            const auto entries = numbers.texts();
            const auto page_names = names.texts();
            for (std::size_t i = 0; i < entries.size() && i < page_names.size(); ++i)
                list << page_names[i] << ' ' << entries[i] << '\n';
            failures |= convert(run, folder + "report.htm") == 1 ? 0 : 2;
            failures |= navigate(run, folder + "navigation.htm") == 0 ? 0 : 4;
            return failures;
        });
        EXPECT_EQ(statuses, std::vector<int>(children, 0)) << "1: the split failed, 2: the document, 4: navigation";

        std::set<std::string> handed_out{"report.htm", "navigation.htm"};
        int handed_twice = 0, pages_of_others = 0;
        for (const run_inputs &run : runs) {
            std::ifstream list(run.report + ".pages");
            std::string page, item;
            int pages = 0;
            while (list >> page >> item) {
                ++pages;
                if (!handed_out.insert(page).second)
                    ++handed_twice;
                if (read_file(folder + page) != run.pages.at(item))
                    ++pages_of_others;
            }
            EXPECT_EQ(pages, items_each);
        }
        EXPECT_EQ(handed_twice, 0) << "page names handed to two runs";
        EXPECT_EQ(pages_of_others, 0) << "pages that do not hold their run's item, whole";
        EXPECT_EQ(others(out.path(), handed_out), std::vector<std::string>{}) << "files no run handed out";

        bool document_whole = false, navigation_whole = false;
        for (const run_inputs &run : runs) {
            document_whole = document_whole || read_file(folder + "report.htm") == run.document;
            navigation_whole = navigation_whole || read_file(folder + "navigation.htm") == run.navigation;
        }
        EXPECT_TRUE(document_whole) << "the document is no run's whole document";
        EXPECT_TRUE(navigation_whole) << "the navigation document is no run's whole document";
    }
}

// The scratch files of a process that died: "<stem>.<pid>-<n><extension>".
bool scratch_file_of(const std::string &name, pid_t pid)
{
    const std::regex scratch("([PMB][0-9]{6}|IT[0-9]{6}|ruxleaf|report\\.htm)\\." + std::to_string(pid) +
                             "-[0-9]+\\.(tmp|rrr)");
    return std::regex_match(name, scratch);
}

// Starts body in a child process, waits until started() sees its work under way, then kills
// the child after delay; the child's process id.
pid_t kill_midway(const std::function<void()> &body, const std::function<bool()> &started,
                  std::chrono::microseconds delay)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!started() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST_F(ConcurrentRuns, KilledRunLeavesNoHalfFileUnderAnOutputsName)
{
    run_inputs big;
    big.report = input.file("big.txt");
    write_file(big.report, item_report(5000, 40, 1200));
    write_alone(big, input.path() / "big-alone");
    ASSERT_FALSE(HasFailure());
    const std::string earlier_document = "<html>an earlier run's document</html>\n";
    const std::string document = out.file("report.htm");

    int half_pages = 0, half_documents = 0, own_files_left = 0;
    for (const int delay : {0, 300, 1000, 3000, 8000}) {
        SCOPED_TRACE("killed " + std::to_string(delay) + " microseconds after the first page");
        std::filesystem::remove_all(out.path());
        std::filesystem::create_directories(out.path());
        const pid_t split_child = kill_midway(
            [&] {
                host_list numbers, names;
                split(big, out.with_separator(), numbers, names);
            },
            [&] { return file_exists(out.file("IT000001.htm")); }, std::chrono::microseconds(delay));
        for (const std::string &name : directory_entries(out.path())) {
            if (scratch_file_of(name, split_child)) {
                ++own_files_left;
                continue;
            }
            if (!std::regex_match(name, std::regex("IT[0-9]{6}\\.htm"))) {
                ADD_FAILURE() << name << " is neither a page nor a scratch file of the killed run";
                continue;
            }
            std::ifstream page(out.file(name));
            std::string item;
            std::getline(page, item);
            const auto expected = big.pages.find(item);
            if (expected == big.pages.end() || read_file(out.file(name)) != expected->second) {
                ++half_pages;
                ADD_FAILURE() << name << " is no item's whole page (" << read_file(out.file(name)).size() << " bytes)";
            }
        }

        // A document over an earlier one is the earlier document or the whole new one.
        std::filesystem::remove_all(out.path());
        std::filesystem::create_directories(out.path());
        write_file(document, earlier_document);
        const pid_t document_child = kill_midway(
            [&] { convert(big, document); },
            [&] {
                for (const std::string &name : directory_entries(out.path()))
                    if (name.starts_with("ruxleaf"))
                        return true;
                return false;
            },
            std::chrono::microseconds(delay));
        const std::string left = read_file(document);
        if (left != as_written(earlier_document) && left != big.document) {
            ++half_documents;
            ADD_FAILURE() << "the document is cut at " << left.size() << " bytes";
        }
        for (const std::string &name : directory_entries(out.path())) {
            EXPECT_TRUE(name == "report.htm" || scratch_file_of(name, document_child)) << name;
            own_files_left += name == "report.htm" ? 0 : 1;
        }
    }
    // The files of their own that the killed runs left show that they were killed midway.
    std::printf("killed runs: %d half pages, %d half documents, %d files of their own left\n", half_pages,
                half_documents, own_files_left);
}

#else

TEST(ConcurrentRuns, NeedsPosixProcesses) { GTEST_SKIP() << "the runs are started with fork"; }

#endif

}  // namespace
}  // namespace rptlink::testing
