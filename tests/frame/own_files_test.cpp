// The files a call writes for itself: their names, their removal, the claim of a name that no
// file has, and the whole file that replaces its destination only when complete.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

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

// The name of a file of the call's own fits the system's limit of one name: a long stem is cut
// at a whole character, its unique part (process id, number, extension) kept.
TEST(OwnFiles, NamesFitTheSystemsLimitAndKeepTheirUniquePart)
{
    scratch_directory dir;
    const std::string suffix = "." + std::to_string(process_id()) + "-12.tmp";
    struct case_ {
        const char *what;
        std::string name;
        bool cut;
    };
    std::vector<case_> cases{
        {"short", "report.htm", false},
#if !defined(_WIN32)
        // On Windows the whole path is over 259 characters: cut for that (below).
        {"just fitting", std::string(longest_file_name - suffix.size(), 'f'), false},
#endif
        {"250 bytes", std::string(246, 'n') + ".htm", true},
        {"255 bytes", std::string(251, 'n') + ".htm", true},
    };
#if !defined(_WIN32)
    // Two bytes a letter in UTF-8: no cut falls inside one.
    std::string letters;
    for (int i = 0; i < 125; ++i)
        letters += "\xc3\xa4";
    cases.push_back({"UTF-8 letters", letters + ".htm", true});
#endif
    for (const case_ &c : cases) {
        const std::string stem = dir.file(c.name);
        const std::string path = own_file_name(stem, 12, ".tmp");
        const std::string name = path.substr(dir.file("").size());
        EXPECT_LE(name.size(), longest_file_name) << c.what;
        EXPECT_TRUE(name.ends_with(suffix)) << c.what;
        const std::string kept = name.substr(0, name.size() - suffix.size());
        EXPECT_TRUE(c.name.starts_with(kept)) << c.what;
        EXPECT_EQ(kept.size() < c.name.size(), c.cut) << c.what;
        EXPECT_EQ(character_boundary(c.name, kept.size()), kept.size()) << c.what << ": a character was cut";

        // The own file of the name is made, and taken by a second one with the next number.
        new_own_file first = create_own_file(stem, ".tmp");
        new_own_file second = create_own_file(stem, ".tmp");
        EXPECT_TRUE(first.file && second.file) << c.what;
        EXPECT_NE(first.name.path(), second.name.path());
    }
}

#if defined(_WIN32)
// Without long paths Windows takes 259 characters of a whole path: the own file of a destination
// within it stays within it too.
TEST(OwnFiles, NamesFitAWindowsPathWithoutLongPaths)
{
    scratch_directory dir;
    const std::string directory = dir.file("");
    wchar_t full[MAX_PATH * 4];
    const std::wstring wide(directory.begin(), directory.end());
    const DWORD directory_units = GetFullPathNameW(wide.c_str(), MAX_PATH * 4, full, nullptr);
    ASSERT_GT(directory_units, 0u);
    ASSERT_LT(directory_units, 200u) << "the scratch directory is too deep for this test";
    const std::string document = directory + std::string(MAX_PATH - 3 - directory_units, 'd') + ".htm";
    const std::string path = own_file_name(document, 1, ".tmp");
    EXPECT_LE(path.size() - directory.size() + directory_units, static_cast<std::size_t>(MAX_PATH - 1));
    EXPECT_TRUE(path.ends_with("." + std::to_string(process_id()) + "-1.tmp"));

    whole_file whole = whole_file::create(document);
    ASSERT_TRUE(whole);
    whole.file().write("the document\n");
    EXPECT_TRUE(whole.complete());
    EXPECT_EQ(read_file(document), as_written("the document\n"));
    EXPECT_EQ(directory_entries(dir.path()).size(), 1u);
}
#endif

// A name the system cannot make at all ends the creation at once, with nothing made.
TEST(OwnFiles, ANameTheSystemRefusesEndsTheCreation)
{
    scratch_directory dir;
    const std::string too_long = dir.file(std::string(longest_file_name + 1, 'x')) + directory_separator + "leaf";
    EXPECT_FALSE(create_own_file(too_long, ".rrr").file);
    {
        // A destination of a name too long: its own file fits beside it, the move fails.
        whole_file whole = whole_file::create(dir.file(std::string(longest_file_name + 1, 'x')));
        whole.file().write("the document\n");
        EXPECT_FALSE(whole.complete());
    }
    EXPECT_TRUE(directory_entries(dir.path()).empty());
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

#if defined(_WIN32)
// Another program (a virus scanner, an indexer) holds the destination open for a while, with
// the sharing it is given.
class held_file {
public:
    held_file(const std::string &path, DWORD sharing, std::chrono::milliseconds hold)
    {
        const std::wstring wide(path.begin(), path.end());
        handle_ = CreateFileW(wide.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "cannot hold " << path;
        holder_ = std::thread([this, hold] {
            std::this_thread::sleep_for(hold);
            CloseHandle(handle_);
        });
    }
    ~held_file() { holder_.join(); }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::thread holder_;
};

// The move over a destination held for a moment is tried again until it goes through; one held
// for longer than that is written over in place where the holder lets it, and otherwise the call
// fails with the earlier file as it was, in bounded time.
TEST(WholeFiles, WaitAMomentForADestinationThatAnotherProgramHolds)
{
    using namespace std::chrono_literals;
    struct case_ {
        const char *what;
        DWORD sharing;
        std::chrono::milliseconds hold;
        bool completes;
        const char *left;  // what the destination holds afterwards
    };
    const case_ cases[] = {
        {"held for a moment, shared with nobody", 0, 300ms, true, "the new document\n"},
        {"held for long, shared with nobody", 0, 3000ms, false, "an earlier document\n"},
        {"held for long, shared for writing", FILE_SHARE_READ | FILE_SHARE_WRITE, 3000ms, true, "the new document\n"},
    };
    for (const case_ &c : cases) {
        scratch_directory dir;
        const std::string document = dir.file("report.htm");
        write_file(document, "an earlier document\n");
        {
            whole_file whole = whole_file::create(document);
            ASSERT_TRUE(whole);
            whole.file().write("the new document\n");
            const auto start = std::chrono::steady_clock::now();
            held_file holder(document, c.sharing, c.hold);
            EXPECT_EQ(whole.complete(), c.completes) << c.what;
            EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << c.what << ": the call waited too long";
        }
        EXPECT_EQ(read_file(document), as_written(c.left)) << c.what;
        EXPECT_EQ(directory_entries(dir.path()), std::vector<std::string>{"report.htm"}) << c.what;
    }
}
#endif

#if defined(_WIN32)
// A page written under its own name that a scanner holds for a moment takes its page name once
// the scanner lets it go; one held for long is no page, and stays the call's own to remove.
TEST(OwnFiles, ClaimWaitsAMomentForAFileThatAnotherProgramHolds)
{
    using namespace std::chrono_literals;
    scratch_directory dir;
    {
        own_file page = written_own_file(dir.file("IT000001"), "the new page\n");
        held_file scanner(page.path(), 0, 300ms);
        EXPECT_EQ(claim_name(page, dir.file("IT000001.htm")), claim::claimed);
    }
    EXPECT_EQ(read_file(dir.file("IT000001.htm")), as_written("the new page\n"));
    {
        own_file page = written_own_file(dir.file("IT000002"), "the next page\n");
        const auto start = std::chrono::steady_clock::now();
        held_file scanner(page.path(), 0, 3000ms);
        EXPECT_EQ(claim_name(page, dir.file("IT000002.htm")), claim::failed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << "the claim waited too long";
        EXPECT_TRUE(page);
    }
    EXPECT_EQ(directory_entries(dir.path()), std::vector<std::string>{"IT000001.htm"});
}
#endif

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
