#include <gtest/gtest.h>

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/fixtures.h"
#include "vrbsob.h"

namespace {

using rptlink::testing::file_exists;
using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

using rows = std::vector<std::pair<std::string, std::string>>;  // (object, value) of "NAME"

// Creates an attribute database with the stand-in's table, or a database without it.
void create_database(const std::string &path, const rows &names, bool with_table = true)
{
    // The ASSERT checks return from this helper only. The calling test goes on after a failure
    // here, though it is already marked as failed.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The primary key allows one value for each pair of object and attribute. The other table has
    // the same columns, so its name alone makes it unsuitable.
    const char *schema = with_table
        ? "CREATE TABLE object_attributes(object TEXT, attribute TEXT, value TEXT, "
          "PRIMARY KEY(object, attribute))"
        : "CREATE TABLE something_else(object TEXT, attribute TEXT, value TEXT)";
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_stmt *insert = nullptr;
    if (with_table) {
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO object_attributes VALUES(?1, 'NAME', ?2)", -1, &insert, nullptr),
                  SQLITE_OK);
        for (const auto &[object, value] : names) {
            // A length of -1 makes SQLite read up to the terminating null, and SQLITE_TRANSIENT
            // makes it take its own copy of the text.
            sqlite3_bind_text(insert, 1, object.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            // A statement that has been stepped must be reset before it accepts new values, or the
            // bindings for the next row would fail.
            sqlite3_reset(insert);
        }
        // The statement has to go first: sqlite3_close refuses to close a connection that still
        // has an unfinalized statement.
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

// Identifiers are process-wide; each test uses its own and detaches them when it ends.
class ObjectDatabase : public ::testing::Test {
protected:
    static constexpr unsigned long id = 4711;
    static constexpr unsigned long other_id = 4712;

    // Runs even when an ASSERT ends a test early. The test's own CvrODB objects are gone by then,
    // while the scratch directory still exists, so the files are detached before they are removed.
    // Only the first identifier is ever given a code page.
    void TearDown() override
    {
        vrbsob_attach(id, nullptr);
        vrbsob_attach(other_id, nullptr);
        vrbsob_set_code_page(id, nullptr);
    }

    std::string value_of(CvrODB &odb, const char *object, const char *attribute = "NAME", int *found = nullptr)
    {
        char value[512];
        // The filler makes a value that was reported as found but not written show up as '#'
        // characters instead of passing for an empty one.
        std::memset(value, '#', sizeof value);
        int result = odb.GetValue(object, attribute, value, 0);
        if (found)
            *found = result;
        // A missing row and an empty value both come back as an empty string. A test that has to
        // tell them apart passes found.
        return result ? std::string(value) : std::string();
    }

    scratch_directory dir;
    // Besides a plain value, the rows hold one with both kinds of quotes and a statement in it, an
    // empty one, and one of 600 characters, longer than the 512-byte buffer.
    const rows names{{"P-101", "Feed pump"},
                     {"V-3", "Valve \"V3\" o'clock; DROP TABLE object_attributes"},
                     {"E-7", ""},
                     {"LONG", std::string(600, 'L')}};
};

TEST_F(ObjectDatabase, IdentifierNeverAttachedGivesAnInvalidObject)
{
    CvrODB odb(id, "", 0);
    EXPECT_EQ(odb.IsValid(), 0);
    EXPECT_EQ(odb.Open(1), 0);
    EXPECT_EQ(odb.IsOpen(), 0);
    char value[512] = "unchanged";
    EXPECT_EQ(odb.GetValue("P-101", "NAME", value, 0), 0);
    // Closing reports success even though nothing was ever opened.
    EXPECT_EQ(odb.Close(0), 1);
}

TEST_F(ObjectDatabase, AttachRefusesFilesWithoutTheAttributeTable)
{
    const std::string missing = dir.file("missing.db");
    const std::string not_a_database = dir.file("notes.db");
    const std::string other_table = dir.file("other.db");
    write_file(not_a_database, "plain text, not a database\n");
    create_database(other_table, {}, false);

    // Four ways to fail: no such file, a file that is not a database, a database lacking the
    // table, and a directory.
    for (const std::string &path : {missing, not_a_database, other_table, dir.path().string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(vrbsob_attach(id, path.c_str()), 0);
        CvrODB odb(id, "", 0);
        EXPECT_EQ(odb.IsValid(), 0);
        EXPECT_EQ(odb.Open(1), 0);
    }
    // SQLite's default way of opening may create a missing file, so a refused attach could still
    // leave one behind.
    EXPECT_FALSE(file_exists(missing)) << "attach must not create the database";
}

TEST_F(ObjectDatabase, AttachedDatabaseGivesAttributeValues)
{
    const std::string path = dir.file("objects.db");
    create_database(path, names);
    ASSERT_EQ(vrbsob_attach(id, path.c_str()), 1);

    CvrODB odb(id, "", 0);
    EXPECT_EQ(odb.IsValid(), 1);
    EXPECT_EQ(odb.IsOpen(), 0);
    EXPECT_EQ(value_of(odb, "P-101"), "") << "not open yet";
    ASSERT_EQ(odb.Open(1), 1);
    EXPECT_EQ(odb.IsOpen(), 1);

    int found = 0;
    EXPECT_EQ(value_of(odb, "P-101", "NAME", &found), "Feed pump");
    EXPECT_EQ(found, 1);
    EXPECT_EQ(value_of(odb, "V-3", "NAME", &found), "Valve \"V3\" o'clock; DROP TABLE object_attributes");
    EXPECT_EQ(found, 1);
    EXPECT_EQ(value_of(odb, "E-7", "NAME", &found), "");
    EXPECT_EQ(found, 1) << "an empty value is still a row";

    // Each pair misses for its own reason: an unknown object, an unknown attribute, an object name
    // in the wrong case, and empty names.
    for (const auto &[object, attribute] : std::vector<std::pair<const char *, const char *>>{
             {"P-102", "NAME"}, {"P-101", "DESCRIPTION"}, {"p-101", "NAME"}, {"", ""}}) {
        value_of(odb, object, attribute, &found);
        EXPECT_EQ(found, 0) << object << " " << attribute;
    }

    EXPECT_EQ(odb.Close(0), 1);
    EXPECT_EQ(odb.IsOpen(), 0);
    value_of(odb, "P-101", "NAME", &found);
    EXPECT_EQ(found, 0) << "closed";
    // The same object can be opened again after Close, without a new attach.
    EXPECT_EQ(odb.Open(1), 1);
    EXPECT_EQ(value_of(odb, "P-101"), "Feed pump");
}

TEST_F(ObjectDatabase, LongValueIsCutTo511Bytes)
{
    const std::string path = dir.file("objects.db");
    create_database(path, names);
    ASSERT_EQ(vrbsob_attach(id, path.c_str()), 1);
    CvrODB odb(id, "", 0);
    ASSERT_EQ(odb.Open(1), 1);

    // The 64 bytes beyond the 512 are a guard area. A value of 511 characters and its null fill
    // indexes 0 to 511, so everything from 512 on must still be '#'. This is also why the test
    // calls GetValue itself: the buffer in value_of has no such area.
    char value[512 + 64];
    std::memset(value, '#', sizeof value);
    ASSERT_EQ(odb.GetValue("LONG", "NAME", value, 0), 1);
    EXPECT_EQ(std::string(value), std::string(511, 'L'));
    EXPECT_EQ(std::string(value + 512, 64), std::string(64, '#')) << "written past 512 bytes";
}

TEST_F(ObjectDatabase, QuotesInNamesAreTextNotQueries)
{
    const std::string path = dir.file("objects.db");
    create_database(path, names);
    ASSERT_EQ(vrbsob_attach(id, path.c_str()), 1);
    CvrODB odb(id, "", 0);
    ASSERT_EQ(odb.Open(1), 1);

    int found = 1;
    // Pasted into a query, these strings would end the quoted name and add a condition, a comment
    // or a second statement. Each is tried both as the object and as the attribute, and must
    // simply match no row.
    for (const char *object : {"x' OR '1'='1", "x\" OR \"1\"=\"1", "P-101' --", "'; DROP TABLE object_attributes; --"}) {
        value_of(odb, object, "NAME", &found);
        EXPECT_EQ(found, 0) << object;
        value_of(odb, "P-101", object, &found);
        EXPECT_EQ(found, 0) << object;
    }
    EXPECT_EQ(value_of(odb, "P-101"), "Feed pump") << "the table is still there";
}

TEST_F(ObjectDatabase, EachIdentifierReadsItsOwnDatabaseAndNullPathDetaches)
{
    const std::string first = dir.file("first.db");
    const std::string second = dir.file("second.db");
    // Both databases use the same object name with different values, so an answer from the wrong
    // one shows.
    create_database(first, {{"P-101", "From the first"}});
    create_database(second, {{"P-101", "From the second"}});
    ASSERT_EQ(vrbsob_attach(id, first.c_str()), 1);
    ASSERT_EQ(vrbsob_attach(other_id, second.c_str()), 1);
    {
        // The inner block ends the life of both objects before the first identifier is detached.
        CvrODB a(id, "", 0), b(other_id, "", 0);
        ASSERT_EQ(a.Open(1), 1);
        ASSERT_EQ(b.Open(1), 1);
        EXPECT_EQ(value_of(a, "P-101"), "From the first");
        EXPECT_EQ(value_of(b, "P-101"), "From the second");
    }

    vrbsob_attach(id, nullptr);
    CvrODB detached(id, "", 0);
    EXPECT_EQ(detached.IsValid(), 0);
    EXPECT_EQ(detached.Open(1), 0);
    CvrODB still_attached(other_id, "", 0);
    EXPECT_EQ(still_attached.IsValid(), 1);
}

// Told the host's code page, the stand-in takes object names in it and hands out its UTF-8 values
// in it, a character the code page lacks as '?'; without a table it hands them out as stored.
TEST_F(ObjectDatabase, CodePageTakesNamesAndHandsOutValuesInIt)
{
    const std::string path = dir.file("umlauts.db");
    // The literals are split because a hex escape takes in all hex digits that follow it. Unsplit,
    // "\x9C" and the C of "CKLAUFPUMPE" would be read as one escape.
    create_database(path, {{"E001 R\xC3\x9C" "CKLAUFPUMPE", "R\xC3\xBC" "cklaufpumpe 51 \xC2\xB0" "C \xE2\x80\x93 \xCE\xA9"}});
    ASSERT_EQ(vrbsob_attach(id, path.c_str()), 1);
    // The table covers only the bytes 0x80 to 0xFF, so byte b is at index b - 0x80. The en dash,
    // byte 0x96, is thus at index 0x16.
    std::array<unsigned short, 128> windows_1252{};
    for (std::size_t i = 0; i < windows_1252.size(); ++i)
        windows_1252[i] = static_cast<unsigned short>(0x80 + i);  // as ISO-8859-1 ...
    windows_1252[0x96 - 0x80] = 0x2013;                             // ... with the en dash of windows-1252
    {
        CvrODB odb(id, "", 0);
        ASSERT_EQ(odb.Open(1), 1);
        // With no table set, the name has to be given in UTF-8 and the value comes back byte for
        // byte as stored.
        EXPECT_EQ(value_of(odb, "E001 R\xC3\x9C" "CKLAUFPUMPE"), "R\xC3\xBC" "cklaufpumpe 51 \xC2\xB0" "C \xE2\x80\x93 \xCE\xA9");
        // The table is set while the database is open and applies from the next lookup on, with no
        // need to open it again.
        ASSERT_EQ(vrbsob_set_code_page(id, windows_1252.data()), 1);
        int found = 0;
        // The name's 0xDC is matched with the stored U+00DC. In the value, U+00FC becomes 0xFC,
        // U+00B0 becomes 0xB0 and U+2013 becomes 0x96, while U+03A9 is not in the table and
        // becomes '?'.
        EXPECT_EQ(value_of(odb, "E001 R\xDC" "CKLAUFPUMPE", "NAME", &found), "R\xFC" "cklaufpumpe 51 \xB0" "C \x96 ?");
        EXPECT_EQ(found, 1);
        ASSERT_EQ(vrbsob_set_code_page(id, nullptr), 1);
        // With the table removed, the same bytes no longer match the stored UTF-8 name, so the
        // lookup that just succeeded finds no row.
        EXPECT_EQ(value_of(odb, "E001 R\xDC" "CKLAUFPUMPE", "NAME", &found), "");
        EXPECT_EQ(found, 0);
    }
}

}  // namespace
