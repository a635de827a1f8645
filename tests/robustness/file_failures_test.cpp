// Files that fail the exports: an output directory that is not there or cannot be written, an
// output on a full device, a template or a report that is a directory. Each export gives its
// documented failure result and message and leaves nothing behind that it does not name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "frame/files.h"
#include "frame/platform.h"
#include "item_extraction/scanner_state.h"
#include "navigation/navigation_fixtures.h"
#include "support/fixtures.h"
#include "support/sample_inputs.h"
#include "rptlink/rptlink.h"

namespace rptlink::testing {
namespace {

using samples::cannot_open;

#if defined(_WIN32)
// The run-time's directory listing takes no path over 260 characters: the folders of a deep
// path are listed and removed by the system's wide calls, in the long form.
std::wstring long_form(const std::string &path)
{
    const std::string absolute = std::filesystem::absolute(path).string();
    return L"\\\\?\\" + std::wstring(absolute.begin(), absolute.end());
}

std::vector<std::wstring> long_path_entries(const std::wstring &directory)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

void remove_long_tree(const std::wstring &path)
{
    if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
        for (const std::wstring &name : long_path_entries(path))
            remove_long_tree(path + L"\\" + name);
        RemoveDirectoryW(path.c_str());
    } else {
        DeleteFileW(path.c_str());
    }
}
#endif

// Copies the text with its closing NUL: "ab" gives three chars. The exports that take a plain char
// pointer get such a buffer, and the vector must stay alive until the call returns.
std::vector<char> writable(const std::string &text) { return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1); }

class FileFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        item_scanner.area_bulk_flag = false;
        write_file(report, read_file(samples::item_report));
        write_file(page_template, read_file(samples::item_page_template));
        write_file(document_template, read_file(samples::item_report_template));
        write_file(project_report, read_file(samples::project_pages_report));
        samples::fill_item_list(items);
    }

    // The writers that take an output place: each gives 0 when it cannot write there.
    struct writer {
        // Printed when an expectation fails, because the tests run all writers through one loop.
        const char *name;
        // The directory text must end with a separator, as several writers put the file name
        // directly behind it. The result is 0 for a failure.
        std::function<int(const std::string &directory)> write;  // into that directory
    };
    std::vector<writer> writers(const std::string &page = "page.htm", const std::string &document = "document.htm")
    {
        return {
            {"plain page",
             [page](const std::string &d) { return ruv_extract_create_htm_file("text", (d + page).c_str()); }},
            {"item pages",
             [this](const std::string &d) {
                 host_list numbers, pages, directs;
                 return RUX_Create_indiv_files(report.c_str(), page_template.c_str(), d.c_str(), numbers, pages, directs, items);
             }},
            {"project item pages",
             [this](const std::string &d) {
                 host_list numbers, pages, directs;
                 return RUV_create_indiv_files(project_report.c_str(), page_template.c_str(), d.c_str(), numbers, pages,
                                               directs, items);
             }},
            {"navigation document",
             [this, document](const std::string &d) {
                 // The writer's result for a file it cannot open or write is 2.
                 return navigation_document(d + document, samples::navigation_template) == 2 ? 0 : 1;
             }},
            {"document",
             [this, document](const std::string &d) {
                 host_list names;
                 return rux_to_html(report.c_str(), document_template.c_str(), (d + document).c_str(), items, names, 0);
             }},
            {"earlier document",
             [this, document](const std::string &d) {
                 auto r = writable(report), t = writable(document_template), h = writable(d + document);
                 return rux_to_html_old(r.data(), t.data(), h.data(), reinterpret_cast<void *>(static_cast<uintptr_t>(items.handle())));
             }},
        };
    }

    // The navigation document of the project report, one topic over the whole report; the
    // writer's result.
    int navigation_document(const std::string &document, const std::string &page_template)
    {
        navigation::tree_builder tree;
        const rl_list root = tree.list(
            {{"Appendices", tree.list({{"Whole report", tree.record("Whole report", 0, 99999999)}})}});
        rl_list nav_tree = 0;
        const int result = list2_to_html(project_report.c_str(), root, &nav_tree, nullptr, page_template.c_str(),
                                         document.c_str(), items, items, 0);
        if (result == RPTLINK_NAV_DONE)
            navigation::take_nav_tree(nav_tree);
        else
            EXPECT_EQ(nav_tree, 0u) << "a failed conversion handed out a navigation tree";
        return result;
    }

    // Must stay the first member: the paths below are built from it in declaration order, and it
    // is destroyed after them and after the item list.
    scratch_directory dir;
    const std::string report = dir.file("report.txt");
    const std::string page_template = dir.file("page-template.htm");
    const std::string document_template = dir.file("document-template.htm");
    const std::string project_report = dir.file("project.txt");
    host_list items;
};

TEST_F(FileFailures, OutputDirectoryThatIsNotThereTakesNothing)
{
    // The closing separator matters. Without it "page.htm" would be joined to
    // "no-such-directorypage.htm", a file in the scratch directory itself, which can be written.
    const std::string missing = dir.file("no-such-directory") + std::string(1, directory_separator);
    message_capture messages;
    for (const writer &w : writers())
        EXPECT_EQ(w.write(missing), 0) << w.name;
    // A writer must not create the missing directory to make its output fit.
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-directory")));
    EXPECT_TRUE(messages.messages().empty());
    // These are exactly the four inputs from SetUp, so a working file left beside them by one of
    // the writers would show up as a fifth name.
    EXPECT_EQ(directory_entries(dir.path()),
              (std::vector<std::string>{"document-template.htm", "page-template.htm", "project.txt", "report.txt"}));
}

// Any name the system takes is an output's name, however long, in a folder however deep: the
// call's own files beside it are named to fit. A name the system does not take fails the call at
// once, with nothing left behind.
TEST_F(FileFailures, OutputNamesAtTheSystemsLimits)
{
    const std::string sep(1, directory_separator);
    std::string deep = dir.file("deep");
    while (deep.size() < 312)
        deep += sep + "folder";
    struct place {
        const char *what;
        std::string directory;
        std::string name;
        bool written;
    };
    const place places[] = {
        {"a name of 250 bytes", dir.file("at-250"), std::string(246, 'n') + ".htm", true},
        {"a name of 255 bytes", dir.file("at-255"), std::string(251, 'n') + ".htm", true},
        {"a folder 312 characters deep", deep, "document.htm", true},
        {"a name of 256 bytes", dir.file("at-256"), std::string(252, 'n') + ".htm", false},
    };
    // A path longer than any the system takes (4096 bytes on Linux, 32767 characters on Windows),
    // in folders that are not there: every writer fails at once.
    std::string too_long = dir.file("too-long");
    while (too_long.size() < 40000)
        too_long += sep + std::string(200, 'f');
    for (const writer &w : writers())
        EXPECT_EQ(w.write(too_long + sep), 0) << w.name << " into a path of 40000 characters";
    EXPECT_EQ(directory_entries(dir.path()).size(), 4u) << "the inputs only";
    message_capture messages;
    for (const place &p : places) {
        std::filesystem::create_directories(p.directory);
        for (const writer &w : writers(p.name, p.name)) {
            const bool splits = std::string_view(w.name).ends_with("item pages");  // pages of their own names
            EXPECT_EQ(w.write(p.directory + sep), p.written || splits ? 1 : 0) << w.name << " into " << p.what;
        }
#if defined(_WIN32)
        std::vector<std::string> names;
        for (const std::wstring &name : long_path_entries(long_form(p.directory)))
            names.emplace_back(name.begin(), name.end());
#else
        const std::vector<std::string> names = directory_entries(p.directory);
#endif
        const std::string own_mark = "." + std::to_string(process_id()) + "-";
        for (const std::string &name : names)
            EXPECT_EQ(name.find(own_mark), std::string::npos) << p.what << ": " << name << " is left";
        EXPECT_EQ(std::count(names.begin(), names.end(), p.name), p.written ? 1 : 0) << p.what;
    }
#if defined(_WIN32)
    remove_long_tree(long_form(dir.file("deep")));
#endif
}

#if defined(_WIN32)
// A host's path in the long form ("\\?\C:\..."), or with forward slashes between its folders:
// every writer writes there, and the call's own files beside the output go where the output goes.
TEST_F(FileFailures, OutputPathsInTheLongFormAndWithForwardSlashes)
{
    std::filesystem::create_directories(dir.path() / "long-form");
    std::filesystem::create_directories(dir.path() / "forward" / "slashes");
    std::string long_form_path;
    for (wchar_t c : long_form(dir.file("long-form")))
        long_form_path.push_back(static_cast<char>(c));
    std::string forward = std::filesystem::absolute(dir.file("forward")).string() + "/slashes";
    std::replace(forward.begin(), forward.end(), '\\', '/');
    message_capture messages;
    for (const std::string &place : {long_form_path + "\\", forward + "/"}) {
        for (const writer &w : writers())
            EXPECT_EQ(w.write(place), 1) << w.name << " into " << place;
    }
    for (const std::filesystem::path &folder : {dir.path() / "long-form", dir.path() / "forward" / "slashes"}) {
        EXPECT_TRUE(own_files_in(folder).empty()) << folder;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "document.htm")) << folder;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "page.htm")) << folder;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "IT000001.htm")) << folder;
    }
    EXPECT_TRUE(messages.messages().empty());
}

// A host's narrow path holds a letter of its code page that is no Latin-1 letter (the euro sign):
// the library's look at a path (is the output one of the inputs? is the destination a file?)
// reads it as the run-time opens it, so a document asked for over its own report is refused and
// the report stays.
TEST_F(FileFailures, OutputPathsInTheHostsCodePage)
{
    const UINT code_page = GetACP();
    const std::string euro = code_page == 1252 ? "\x80" : code_page == CP_UTF8 ? "\xe2\x82\xac" : "";
    if (euro.empty())
        GTEST_SKIP() << "the code page here (" << code_page << ") has no euro sign this test knows";
    const std::string folder = dir.file("Kosten " + euro);
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string in_folder = folder + "\\report.txt";
    ASSERT_TRUE(CopyFileA(report.c_str(), in_folder.c_str(), TRUE));
    const std::string original = read_file(report);

    host_list names;
    EXPECT_EQ(rux_to_html(in_folder.c_str(), document_template.c_str(), in_folder.c_str(), items, names, 0), 0);
    std::string kept;
    {
        rptlink::unique_file file(std::fopen(in_folder.c_str(), "rb"));
        ASSERT_TRUE(file);
        char block[4096];
        std::size_t read = 0;
        while ((read = std::fread(block, 1, sizeof block, file.get())) > 0)
            kept.append(block, read);
    }
    EXPECT_EQ(kept, original) << "the document replaced its own report";

    message_capture messages;
    for (const writer &w : writers())
        EXPECT_EQ(w.write(folder + "\\"), 1) << w.name;
    EXPECT_TRUE(messages.messages().empty());
    for (const char *name : {"document.htm", "page.htm", "IT000001.htm", "report.txt"})
        EXPECT_NE(GetFileAttributesA((folder + "\\" + name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    const std::string own_mark = "." + std::to_string(process_id()) + "-";
    do
        EXPECT_EQ(std::string(found.cFileName).find(own_mark), std::string::npos) << found.cFileName << " is left";
    while (FindNextFileA(search, &found));
    FindClose(search);
}
#endif

TEST_F(FileFailures, OutputDirectoryThatCannotBeWrittenTakesNothing)
{
#if defined(_WIN32)
    GTEST_SKIP() << "permission bits do not keep files out of a directory on Windows";
#else
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root (the fault-injection tests refuse the writes instead)";
    const std::filesystem::path out = dir.path() / "read-only";
    std::filesystem::create_directories(out);
    // Mode 0555 leaves reading and searching but takes away creating files. The test stops if this
    // fails, since the writers would then succeed and the results below would mean nothing.
    ASSERT_EQ(chmod(out.c_str(), 0555), 0);
    for (const writer &w : writers())
        EXPECT_EQ(w.write(out.string() + "/"), 0) << w.name;
    EXPECT_TRUE(directory_entries(out).empty());
    // Gives the owner write permission back, which is needed to delete anything that a failed test
    // left inside.
    chmod(out.c_str(), 0755);
#endif
}

TEST_F(FileFailures, OutputOnAFullDeviceIsReportedAsNotWritten)
{
#if defined(_WIN32)
    GTEST_SKIP() << "no full device on Windows";
#else
    std::error_code error;
    if (!std::filesystem::exists("/dev/full", error))
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(ruv_extract_create_htm_file(std::string(100000, 'x').c_str(), "/dev/full"), 0);

    // The document is a link to the full device; its body file beside it is a real file, which
    // is removed again.
    const std::filesystem::path out = dir.path() / "out";
    std::filesystem::create_directories(out);
    std::filesystem::create_symlink("/dev/full", out / "document.htm");
    host_list names;
    EXPECT_EQ(rux_to_html(report.c_str(), document_template.c_str(), (out / "document.htm").c_str(), items, names, 0), 0);
    auto r = writable(report), t = writable(document_template), h = writable((out / "document.htm").string());
    EXPECT_EQ(rux_to_html_old(r.data(), t.data(), h.data(), reinterpret_cast<void *>(static_cast<uintptr_t>(items.handle()))), 0);
    EXPECT_EQ(directory_entries(out), std::vector<std::string>{"document.htm"});
    EXPECT_EQ(navigation_document((out / "document.htm").string(), samples::navigation_template), 2);
    EXPECT_EQ(directory_entries(out), std::vector<std::string>{"document.htm"});

    // A split never writes through a name that stands for the device: a part file's plain name
    // is no file of the split's own, and a page name that is there is taken.
    const std::filesystem::path pages = dir.path() / "pages";
    std::filesystem::create_directories(pages);
    std::filesystem::create_symlink("/dev/full", pages / "P000001.tmp");
    std::filesystem::create_symlink("/dev/full", pages / "IT000001.htm");
    host_list numbers, names_of_pages, directs;
    EXPECT_EQ(RUX_Create_indiv_files(report.c_str(), page_template.c_str(), pages.c_str(), numbers, names_of_pages, directs, items), 1);
    ASSERT_FALSE(names_of_pages.texts().empty());
    EXPECT_EQ(names_of_pages.texts().front(), "IT000002.htm");
    EXPECT_TRUE(std::filesystem::is_symlink(pages / "P000001.tmp"));
    EXPECT_TRUE(std::filesystem::is_symlink(pages / "IT000001.htm"));
#endif
}

TEST_F(FileFailures, TemplateThatIsADirectoryDoesNotOpen)
{
    const std::string directory = dir.file("template-directory");
    // On POSIX systems fopen can open a directory for reading and the error comes with the first
    // read, so a successful open does not prove that there is a template.
    std::filesystem::create_directories(directory);
    const std::filesystem::path out = dir.path() / "out";
    std::filesystem::create_directories(out);
    message_capture messages;

    host_list numbers, pages, directs;
    EXPECT_EQ(RUX_Create_indiv_files(report.c_str(), directory.c_str(), out.string().c_str(), numbers, pages, directs, items), 0);
    EXPECT_EQ(RUV_create_indiv_files(project_report.c_str(), directory.c_str(), out.string().c_str(), numbers, pages,
                                     directs, items),
              0);
    EXPECT_TRUE(directory_entries(out).empty()) << "the split began without a template";
    // Both splits above share these lists, so one check covers both: no item was recorded before
    // the failure.
    EXPECT_EQ(list2_length(numbers), 0);

    host_list names;
    const std::string document = (out / "document.htm").string();
    EXPECT_EQ(rux_to_html(report.c_str(), directory.c_str(), document.c_str(), items, names, 0), 0);
    auto r = writable(report), t = writable(directory), h = writable(document);
    EXPECT_EQ(rux_to_html_old(r.data(), t.data(), h.data(), reinterpret_cast<void *>(static_cast<uintptr_t>(items.handle()))), 0);
    EXPECT_EQ(navigation_document(document, directory), 2);
    // The document was created before the template was opened; nothing else is left.
    for (const std::string &name : directory_entries(out))
        EXPECT_EQ(name, "document.htm");
    // A template that cannot be used is shown by the result alone, unlike the report in the next
    // test, which also gives messages.
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(FileFailures, ReportThatIsADirectoryDoesNotOpen)
{
    const std::string directory = dir.file("report-directory");
    std::filesystem::create_directories(directory);
    const std::filesystem::path out = dir.path() / "out";
    std::filesystem::create_directories(out);
    message_capture messages;

    char direct[RPTLINK_DIRECT_TEXT_SIZE] = "";
    int position = 0, kind = 0;
    unsigned item = 0;
    EXPECT_EQ(Get_ItemPage_and_Direct_many(directory.c_str(), direct, &position, &item, 0, &kind), nullptr);
    EXPECT_EQ(Get_Item_Bulks(directory.c_str(), &position, &item, 0, items), nullptr);
    host_list numbers, pages, directs;
    EXPECT_EQ(RUX_Create_indiv_files(directory.c_str(), page_template.c_str(), out.string().c_str(), numbers, pages, directs, items), 0);
    EXPECT_EQ(messages.messages(), (std::vector<std::string>{cannot_open(directory), cannot_open(directory), cannot_open(directory)}));
    // The project report's scanner and splitter fail without a word.
    EXPECT_EQ(RUVGetNextItemPageAndComp(directory.c_str(), &position, direct, &item, &kind), nullptr);
    EXPECT_EQ(RUV_create_indiv_files(directory.c_str(), page_template.c_str(), out.string().c_str(), numbers, pages,
                                     directs, items),
              0);
    EXPECT_EQ(messages.messages().size(), 3u);

    host_list names;
    EXPECT_EQ(rux_to_html(directory.c_str(), document_template.c_str(), (out / "document.htm").string().c_str(), items, names, 0), 0);
    EXPECT_TRUE(directory_entries(out).empty());
    EXPECT_EQ(get_qor_report_file_type(directory.c_str()), RPTLINK_DOCUMENT_UNREADABLE);
    EXPECT_EQ(is_ruv_file(directory.c_str()), 0);

    // A project report path that names a directory: "the report cannot be opened".
    const std::string project = dir.file("project.dir");
    std::filesystem::create_directories(project);
    auto path = writable(project);
    EXPECT_EQ(sp_link_splitter_htm(path.data(), "", "", nullptr, items, 0, 0), RPTLINK_LOAD_REPORT_NOT_OPENED);
    EXPECT_EQ(messages.messages().back(), "Error while loading report: 8");
}

}  // namespace
}  // namespace rptlink::testing
