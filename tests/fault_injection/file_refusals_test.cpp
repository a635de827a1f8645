// What no permission bit can show to a test that runs as root, and no file system does on cue:
// a report that vanishes between two opens, an output directory whose files cannot be created,
// a page that is there but does not open. The fault points refuse or remove exactly those.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "fault_control.h"
#include "fault_fixtures.h"
#include "navigation/navigation_fixtures.h"
#include "rptlink/rptlink.h"
#include "sweep.h"

namespace rptlink::testing {
namespace {

std::vector<char> writable(const std::string &text) { return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1); }

// Set for the test's lifetime.
struct open_hook {
    explicit open_hook(std::function<bool(const std::string &)> hook) { fault::set_open_hook(std::move(hook)); }
    ~open_hook() { fault::set_open_hook({}); }
    open_hook(const open_hook &) = delete;
    open_hook &operator=(const open_hook &) = delete;
};

// Removes the file when it is opened for the nth time. Windows removes no file that is open (the
// library may hold the report in another stream): there that open and the later ones, while the
// file stays, fail as they would find it gone.
std::function<bool(const std::string &)> vanishes_at_open(const std::string &path, int nth)
{
    auto opens = std::make_shared<int>(0);
    return [path, nth, opens](const std::string &opened) {
        if (opened != path || ++*opens < nth)
            return false;
        std::error_code held;
        std::filesystem::remove(path, held);
        return static_cast<bool>(held);
    };
}

class FileRefusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_library_state();
        write_file(report, read_file(faults::item_report_source), line_ends::lf);
        write_file(page_template, read_file(faults::item_page_template_source));
        write_file(document_template, read_file(faults::item_report_template_source));
        faults::fill_item_list(items);
        std::filesystem::create_directories(out);
    }

    scratch_directory dir;
    const std::string report = dir.file("report.txt");
    const std::string page_template = dir.file("page-template.htm");
    const std::string document_template = dir.file("document-template.htm");
    const std::filesystem::path out = dir.path() / "out";
    const std::string out_dir = out.string() + std::string(1, directory_separator);
    host_list items;
};

TEST_F(FileRefusals, ReportThatVanishesBetweenTwoOpens)
{
    {
        // The split reads the sheets, then opens the report again for the bulk listing.
        message_capture messages;
        open_hook vanish(vanishes_at_open(report, 2));
        host_list numbers, pages, directs;
        EXPECT_EQ(RUX_Create_indiv_files(report.c_str(), page_template.c_str(), out_dir.c_str(), numbers, pages, directs, items), 0);
        EXPECT_EQ(messages.messages(), std::vector<std::string>{"Cannot open file '" + report + "'. RG-119"});
        EXPECT_GT(list2_length(numbers), 0) << "the items met before stay in the lists";
        EXPECT_EQ(directory_entries(out), std::vector<std::string>{}) << "no page, and no part file left";
    }
    {
        // The earlier document opens the report once for each of its parts: a part it cannot
        // read is left out and the user told, or the conversion fails.
        write_file(report, read_file(faults::item_report_source), line_ends::lf);
        auto r = writable(report), t = writable(document_template), h = writable(out_dir + "document.htm");
        void *item_list = reinterpret_cast<void *>(static_cast<uintptr_t>(items.handle()));
        ASSERT_EQ(rux_to_html_old(r.data(), t.data(), h.data(), item_list), 1);
        const std::string complete = read_file(out_dir + "document.htm");
        for (int nth = 2; nth <= 9; ++nth) {
            SCOPED_TRACE("the report vanishes at open " + std::to_string(nth));
            write_file(report, read_file(faults::item_report_source), line_ends::lf);
            faults::empty_directory(out);
            message_capture messages;
            open_hook vanish(vanishes_at_open(report, nth));
            const int result = rux_to_html_old(r.data(), t.data(), h.data(), item_list);
            EXPECT_EQ(own_files_in(out), std::vector<std::string>{});
            if (result == 1) {
                if (messages.messages().empty()) {
                    EXPECT_TRUE(faults::same_text(read_file(out_dir + "document.htm"), complete))
                        << "a part was left out without a word";
                }
            }
            for (const std::string &message : messages.messages())
                EXPECT_EQ(message, "Cannot open file '" + report + "'. RG-119");
        }
    }
    {
        // The project report's split reads through two streams and walks the bulk listing with
        // a third: each open that finds the report gone fails it.
        const std::string project = dir.file("project.txt");
        for (int nth = 1; nth <= 3; ++nth) {
            SCOPED_TRACE("the project report vanishes at open " + std::to_string(nth));
            write_file(project, read_file(samples::project_pages_report), line_ends::lf);
            faults::empty_directory(out);
            open_hook vanish(vanishes_at_open(project, nth));
            host_list numbers, pages, directs;
            EXPECT_EQ(RUV_create_indiv_files(project.c_str(), page_template.c_str(), out_dir.c_str(), numbers, pages,
                                             directs, items),
                      0);
            EXPECT_EQ(directory_entries(out), std::vector<std::string>{}) << "no page, and no part file left";
        }
    }
    {
        // The project report's navigation document: the load opens the report a second time for
        // its contents, the subtitle a third time, the document writer a fourth; a report gone
        // after the load gives no document.
        const std::string project = dir.file("project.txt");
        const std::string document = dir.file("document.htm");
        struct vanishing {
            int open;
            int result;
            std::vector<std::string> messages;
        };
        for (const vanishing &v : {vanishing{2, RPTLINK_LOAD_REPORT_NOT_REOPENED, {"Error while loading report: 23"}},
                                   vanishing{3, RPTLINK_NAV_FILE_FAILED, {}}, vanishing{4, RPTLINK_NAV_FILE_FAILED, {}}}) {
            SCOPED_TRACE("the project report vanishes at open " + std::to_string(v.open));
            write_file(project, read_file(faults::contents_report_source), line_ends::lf);
            message_capture messages;
            open_hook vanish(vanishes_at_open(project, v.open));
            auto path = writable(project);
            rl_list nav_tree = 0;
            EXPECT_EQ(sp_link_splitter_htm(path.data(), samples::navigation_template.c_str(), document.c_str(), &nav_tree,
                                           items, items, 0),
                      v.result);
            EXPECT_EQ(messages.messages(), v.messages);
            EXPECT_EQ(nav_tree != 0, v.result == RPTLINK_NAV_DONE);
            if (nav_tree)
                list2_delete(nav_tree);  // the rest of the tree goes with the process
            EXPECT_EQ(own_files_in(dir.path()), std::vector<std::string>{});
        }
    }
}

TEST_F(FileRefusals, OutputDirectoryWhoseFilesCannotBeCreated)
{
    // Every file the library would create in the directory is refused, as a directory without
    // write permission refuses it to anyone but root.
    open_hook refuse([&](const std::string &path) { return path.starts_with(out_dir); });
    message_capture messages;
    EXPECT_EQ(ruv_extract_create_htm_file("text", (out_dir + "page.htm").c_str()), 0);
    host_list numbers, pages, directs;
    EXPECT_EQ(RUX_Create_indiv_files(report.c_str(), page_template.c_str(), out_dir.c_str(), numbers, pages, directs, items), 0);
    const std::string project = dir.file("project.txt");
    write_file(project, read_file(samples::project_pages_report), line_ends::lf);
    EXPECT_EQ(RUV_create_indiv_files(project.c_str(), page_template.c_str(), out_dir.c_str(), numbers, pages, directs, items), 0);
    host_list names;
    EXPECT_EQ(rux_to_html(report.c_str(), document_template.c_str(), (out_dir + "document.htm").c_str(), items, names, 0), 0);
    auto r = writable(report), t = writable(document_template), h = writable(out_dir + "document.htm");
    EXPECT_EQ(rux_to_html_old(r.data(), t.data(), h.data(), reinterpret_cast<void *>(static_cast<uintptr_t>(items.handle()))), 0);
    navigation::tree_builder tree;
    const rl_list root = tree.list({{"Appendices", tree.list({{"Whole report", tree.record("Whole report", 0, 99999)}})}});
    rl_list nav_tree = 0;
    EXPECT_EQ(list2_to_html(project.c_str(), root, &nav_tree, nullptr, samples::navigation_template.c_str(),
                            (out_dir + "navigation.htm").c_str(), items, items, 0),
              RPTLINK_NAV_FILE_FAILED);
    EXPECT_EQ(nav_tree, 0u);
    EXPECT_TRUE(directory_entries(out).empty());
    EXPECT_TRUE(messages.messages().empty());
}

// The call's own files of a document (its scratch file, the document before it takes its name)
// lie in the document's folder, also where the host's path separates its last folders with
// forward slashes, which Windows takes as well.
TEST_F(FileRefusals, OwnFilesOfADocumentLieInItsFolder)
{
    std::string folder = out.string();
#if defined(_WIN32)
    std::replace(folder.begin(), folder.end(), '\\', '/');
#endif
    std::vector<std::string> opened;
    open_hook record([&](const std::string &path) {
        opened.push_back(path);
        return false;
    });
    host_list names;
    ASSERT_EQ(rux_to_html(report.c_str(), document_template.c_str(), (folder + "/document.htm").c_str(), items, names, 0), 1);
    const std::string project = dir.file("project.txt");
    write_file(project, read_file(faults::contents_report_source), line_ends::lf);
    auto path = writable(project);
    rl_list nav_tree = 0;
    ASSERT_EQ(sp_link_splitter_htm(path.data(), samples::navigation_template.c_str(), (folder + "/navigation.htm").c_str(),
                                   &nav_tree, items, items, 0),
              RPTLINK_NAV_DONE);
    list2_delete(nav_tree);  // the rest of the tree goes with the process
    const std::string own_mark = "." + std::to_string(process_id()) + "-";
    std::size_t own = 0;
    for (const std::string &file : opened) {
        if (file.find(own_mark) == std::string::npos)
            continue;
        ++own;
        EXPECT_TRUE(file.starts_with(folder + "/")) << file << " lies outside the document's folder";
    }
    EXPECT_GE(own, 4u) << "the scratch files and the documents' own files";
    EXPECT_EQ(directory_entries(out), (std::vector<std::string>{"document.htm", "navigation.htm"}));
}

TEST_F(FileRefusals, PageThatIsThereButDoesNotOpenIsNotOverwritten)
{
    write_file(out_dir + "IT000001.htm", "an earlier run's page\n");
    open_hook unreadable([&](const std::string &path) { return path == out_dir + "IT000001.htm"; });
    host_list numbers, pages, directs;
    ASSERT_EQ(RUX_Create_indiv_files(report.c_str(), page_template.c_str(), out_dir.c_str(), numbers, pages, directs, items), 1);
    EXPECT_EQ(read_file(out_dir + "IT000001.htm"), with_line_ends("an earlier run's page\n", host_line_ends));
    const std::vector<std::string> names = pages.texts();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "IT000002.htm");
    EXPECT_EQ(std::find(names.begin(), names.end(), "IT000001.htm"), names.end());
}

}  // namespace
}  // namespace rptlink::testing
