// The files a call writes for itself: their names, their removal, the claim of a name that no
// file has, and the whole file that replaces its destination only when complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/own_files.h"
#include "frame/platform.h"
#include "support/fixtures.h"

namespace {

using namespace rptlink;
using rptlink::testing::directory_entries;
using rptlink::testing::read_file;
using rptlink::testing::scratch_directory;
using rptlink::testing::with_line_ends;
using rptlink::testing::write_file;

// A file written and closed, still under its own name.
own_file written_own_file(const std::string &stem, std::string_view text)
{
    new_own_file made = create_own_file(stem, ".tmp");
    made.file.write(text);
    EXPECT_TRUE(made.file.close());
    return std::move(made.name);
}

std::string as_written(std::string_view text) { return with_line_ends(text, rptlink::testing::host_line_ends); }

TEST(OwnFiles, TakeTheFirstFreeNumberOfTheirProcessAndGoWithTheirScope)
{
    scratch_directory dir;
    const std::string stem = dir.file("leaf");
    const std::string pid = std::to_string(process_id());
    write_file(dir.file("leaf.rrr"), "the user's own\n");
    write_file(own_file_name(stem, 1, ".rrr"), "a file that had the first name already\n");
    {
        new_own_file first = create_own_file(stem, ".rrr");
        new_own_file second = create_own_file(stem, ".rrr");
        ASSERT_TRUE(first.file && second.file);
        EXPECT_EQ(first.name.path(), stem + "." + pid + "-2.rrr");
        EXPECT_EQ(second.name.path(), stem + "." + pid + "-3.rrr");
        EXPECT_EQ(directory_entries(dir.path()).size(), 4u);
    }
    EXPECT_EQ(directory_entries(dir.path()), (std::vector<std::string>{"leaf." + pid + "-1.rrr", "leaf.rrr"}));
    EXPECT_EQ(read_file(dir.file("leaf.rrr")), as_written("the user's own\n"));

    // In a directory that is not there nothing is made, and nothing is tried for long.
    EXPECT_FALSE(create_own_file(dir.file("missing") + directory_separator + "leaf", ".rrr").file);
}

// A claim of a name that no file has, by the move that refuses a taken name and by the link
// that stands in for it where the system has no such move.
struct claim_method {
    const char *name;
    claim (*claim_as)(own_file &file, const std::string &name);
};

[[maybe_unused]] claim by_link(own_file &file, const std::string &name)
{
    switch (link_to_free_name(file.path().c_str(), name.c_str())) {
    case move_outcome::linked:
        file.remove();
        return claim::claimed;
    case move_outcome::taken:
        return claim::taken;
    default:
        return claim::failed;
    }
}

class Claims : public ::testing::TestWithParam<claim_method> {};

TEST_P(Claims, TakeAFreeNameAndNeverATakenOne)
{
    scratch_directory dir;
    own_file page = written_own_file(dir.file("IT000001"), "the new page\n");
    write_file(dir.file("IT000001.htm"), "an earlier page\n");

    EXPECT_EQ(GetParam().claim_as(page, dir.file("IT000001.htm")), claim::taken);
    EXPECT_EQ(read_file(dir.file("IT000001.htm")), as_written("an earlier page\n"));
    ASSERT_TRUE(page);
    EXPECT_EQ(read_file(page.path()), as_written("the new page\n"));

    EXPECT_EQ(GetParam().claim_as(page, dir.file("IT000002.htm")), claim::claimed);
    EXPECT_FALSE(page) << "a claimed file is no longer the call's to remove";
    EXPECT_EQ(read_file(dir.file("IT000002.htm")), as_written("the new page\n"));
    EXPECT_EQ(directory_entries(dir.path()), (std::vector<std::string>{"IT000001.htm", "IT000002.htm"}));

    own_file gone(dir.file("no-such-file"));
    EXPECT_EQ(GetParam().claim_as(gone, dir.file("IT000003.htm")), claim::failed);
}

INSTANTIATE_TEST_SUITE_P(Methods, Claims,
                         ::testing::Values(claim_method{"Move", claim_name}
#if !defined(_WIN32)
                                           ,
                                           claim_method{"Link", by_link}
#endif
                                           ),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WholeFiles, ReplaceTheirDestinationOnlyWhenComplete)
{
    scratch_directory dir;
    const std::string document = dir.file("report.htm");
    write_file(document, "an earlier document\n");
    {
        whole_file given_up = whole_file::create(document);
        ASSERT_TRUE(given_up);
        given_up.file().write("half a docu");
        EXPECT_EQ(read_file(document), as_written("an earlier document\n"));
    }
    EXPECT_EQ(read_file(document), as_written("an earlier document\n"));
    EXPECT_EQ(directory_entries(dir.path()), std::vector<std::string>{"report.htm"});

    whole_file whole = whole_file::create(document);
    whole.file().write("the new document\n");
    EXPECT_TRUE(whole.complete());
    EXPECT_EQ(read_file(document), as_written("the new document\n"));
    EXPECT_EQ(directory_entries(dir.path()), std::vector<std::string>{"report.htm"});
}

TEST(WholeFiles, KeepALinkAndWriteADeviceInPlace)
{
#if defined(_WIN32)
    GTEST_SKIP() << "links and devices of POSIX systems";
#else
    scratch_directory dir;
    std::filesystem::create_directories(dir.path() / "shared");
    write_file(dir.file("shared/report.htm"), "an earlier document\n");
    std::filesystem::create_symlink(dir.path() / "shared" / "report.htm", dir.path() / "report.htm");
    whole_file through_link = whole_file::create(dir.file("report.htm"));
    through_link.file().write("the new document\n");
    ASSERT_TRUE(through_link.complete());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "report.htm"));
    EXPECT_EQ(read_file(dir.file("shared/report.htm")), "the new document\n");
    EXPECT_EQ(directory_entries(dir.path() / "shared"), std::vector<std::string>{"report.htm"});

    whole_file device = whole_file::create("/dev/null");
    device.file().write("into the device\n");
    EXPECT_TRUE(device.complete());
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
#endif
}

TEST(CreateIfAbsent, MakesAnEmptyFileOnlyWhereNothingHasTheName)
{
    scratch_directory dir;
    write_file(dir.file("earlier.1p"), "an earlier run's\n");
    std::filesystem::create_directory(dir.file("directory.1p"));

    EXPECT_EQ(create_if_absent(dir.file("report.1p")), creation::created);
    EXPECT_EQ(read_file(dir.file("report.1p")), "");
    EXPECT_EQ(create_if_absent(dir.file("earlier.1p")), creation::taken);
    EXPECT_EQ(read_file(dir.file("earlier.1p")), as_written("an earlier run's\n"));
    EXPECT_EQ(create_if_absent(dir.file("directory.1p")), creation::failed);
    EXPECT_EQ(create_if_absent(dir.file("missing") + directory_separator + "report.1p"), creation::failed);
}

}  // namespace
