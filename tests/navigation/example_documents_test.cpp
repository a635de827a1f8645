// The navigation documents of the shipped example project reports, made with the shipped
// navigation template: every block has one end marker and comes out whole by its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "navigation_fixtures.h"
#include "rptlink/rptlink.h"

namespace {

using namespace rptlink::testing;

// The extracted block comes from the library, so it has to go back through the library's own
// release function; the default deleter of unique_ptr would use delete on it.
struct extract_release {
    void operator()(char *text) const { sphtml_url_free_buffer(text); }
};

class ExampleDocuments : public ::testing::TestWithParam<const char *> {
protected:
    // Holds the copied report and the document, so a run writes nothing into the examples
    // directory.
    scratch_directory directory;
};

TEST_P(ExampleDocuments, EveryBlockEndsOnceAndComesOutByItsName)
{
    const std::filesystem::path examples(RPTLINK_EXAMPLES_DIR);
    const std::string report = directory.file(GetParam());
    std::filesystem::copy_file(examples / GetParam(), report);
    const std::string page_template = (examples / "navigation-template.htm").string();
    const std::string document = directory.file("document.htm");
    // The example's items, so that every item block has a name of its own.
    host_list items;
    std::istringstream rows(read_file((examples / "items.csv").string()));
    std::string row;
    std::getline(rows, row);  // the header
    while (std::getline(rows, row)) {
        const std::size_t comma = row.find(',');
        std::string name = row.substr(comma + 1);
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        if (name.size() >= 2 && name.front() == '"')
            name = name.substr(1, name.size() - 2);
        list2_append_to_end(items, name.c_str(), std::stoull(row.substr(0, comma)));
    }
    std::vector<char> path(report.begin(), report.end());
    path.push_back('\0');
    ASSERT_EQ(sp_link_splitter_htm(path.data(), page_template.c_str(), document.c_str(), nullptr, items, items, 0), RPTLINK_NAV_DONE);
    EXPECT_EQ(own_files_in(directory.path()), std::vector<std::string>{});

    // The marker lines of the shipped template hold the markers amid tags.
    const std::regex marker("<!(START|END) \"([^\"]*)\">");
    std::map<std::string, int> open;
    std::vector<std::string> names;
    std::istringstream lines(read_file(document));
    for (std::string line; std::getline(lines, line);) {
        for (auto m = std::sregex_iterator(line.begin(), line.end(), marker); m != std::sregex_iterator(); ++m) {
            const std::string name = (*m)[2];
            if ((*m)[1] == "START") {
                EXPECT_EQ(open[name], 0) << name << " starts inside a block of its own name";
                ++open[name];
                names.push_back(name);
            } else {
                EXPECT_EQ(open[name], 1) << name << " ends without being open";
                --open[name];
            }
        }
    }
    for (const auto &[name, count] : open)
        EXPECT_EQ(count, 0) << name << " has no end marker";
    EXPECT_GT(names.size(), 80u);

    const std::string text = read_file(document);
    for (const std::string &name : names) {
        const std::unique_ptr<char, extract_release> block(sphtml_extract_URL(("#" + name).c_str(), document.c_str()));
        ASSERT_TRUE(block) << name;
        const std::string_view got(block.get());
        EXPECT_NE(got.substr(0, got.find('\n')).find("<!START \"" + name + "\">"), std::string_view::npos) << name;
        const std::string_view last = got.substr(got.rfind('\n', got.size() - 2) + 1);
        EXPECT_NE(last.find("<!END \"" + name + "\">"), std::string_view::npos) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExampleDocuments,
                         ::testing::Values("project-report-contents.txt", "project-report-contract.txt"));

}  // namespace
