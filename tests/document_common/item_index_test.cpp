#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "document_common/item_index.h"
#include "support/fixtures.h"
#include "vrbsob.h"

namespace {

using rptlink::item_index_inputs;
using rptlink::testing::host_list;
using rptlink::testing::scratch_directory;

// An object database file with one "Display Name" per (object, value).
void create_display_names(const std::string &path, const std::vector<std::pair<std::string, std::string>> &names)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE object_attributes(object TEXT, attribute TEXT, value TEXT, "
                           "PRIMARY KEY(object, attribute))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt *insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO object_attributes VALUES(?1, 'Display Name', ?2)", -1, &insert,
                                 nullptr),
              SQLITE_OK);
    for (const auto &[object, value] : names) {
        sqlite3_bind_text(insert, 1, object.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

struct linked_items {
    host_list summary, data_sheet, bulk;
};

std::string table(std::string start, std::string_view row, rl_list items, const linked_items &linked,
                  unsigned odb_id = 0, rl_list names = 0)
{
    item_index_inputs inputs;
    inputs.item_list = items;
    inputs.name_list = names;
    inputs.linked = {linked.summary.handle(), linked.data_sheet.handle(), linked.bulk.handle()};
    inputs.odb_id = odb_id;
    rptlink::write_item_index(start, row, inputs);
    return start;
}

TEST(ItemCaption, DisplayNamesLoseTheirFirst14CharactersAndItemTextsKeepWhatFollowsThem)
{
    struct example {
        const char *item_text;
        const char *display_name;  // null: the database has none
        std::string caption;
    };
    const std::vector<example> examples{
        {"E001", "ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN"},   // 14 characters: whole
        {"E001", "ABCDEFGHIJKLMNO", "O"},               // 15: its last one
        {"E001", "", ""},
        {"ABCDEFGHIJKLMN", nullptr, ""},                // a text of 14 characters has nothing after them
        {"ABCDEFGHIJKLMNO", nullptr, "O"},
        // The item text from its 15th character on is not cut a second time.
        {"E001          REFLUX PUMP #1 A, SPARE", nullptr, "REFLUX PUMP #1 A, SPARE"},
    };
    for (const example &e : examples)
        EXPECT_EQ(rptlink::item_caption(e.item_text, e.display_name), e.caption) << e.item_text;
}

TEST(ItemIndex, CaptionsComeFromTheObjectDatabaseWhereItHasThem)
{
    scratch_directory scratch;
    const std::string database = scratch.file("names.db");
    create_display_names(database, {{"E001          PUMP", "X-0000-0000-00Reflux pump"}});
    constexpr unsigned odb_id = 4801;
    ASSERT_EQ(vrbsob_attach(odb_id, database.c_str()), 1);
    host_list items{{"E001          PUMP", 1}, {"E002          DRUM", 2}};
    host_list names{{"proj", 0}};  // shorter than the item list: the rest count as empty
    linked_items linked;
    list2_append_to_end(linked.data_sheet.handle(), "1", 1);
    list2_append_to_end(linked.data_sheet.handle(), "2", 1);
    const std::string row = "[_LEAF1_]";
    EXPECT_EQ(table("", row, items, linked, odb_id, names), "[DRUM]\n[Reflux pump]\n");
    // An identifier that no database serves: every caption falls back to the item's text.
    EXPECT_EQ(table("", row, items, linked, odb_id + 1, names), "[DRUM]\n[PUMP]\n");
    vrbsob_attach(odb_id, nullptr);
}

TEST(ItemIndex, RowsFollowTheCaptionOrderAndPositionsCountEveryItem)
{
    // Captions from the 15th character on: B, D, A, C, A again.
    host_list items{{"xxxxxxxxxxxxxxB", 1}, {"xxxxxxxxxxxxxxD", 2}, {"xxxxxxxxxxxxxxA", 3}, {"xxxxxxxxxxxxxxC", 4},
                    {"yyyyyyyyyyyyyyA", 5}};
    linked_items linked;
    list2_append_to_end(linked.summary.handle(), "1", 0);
    list2_append_to_end(linked.bulk.handle(), "5", 0);
    list2_append_to_end(linked.data_sheet.handle(), "2", 2);
    // Sorted: A(3) A(5) B(1) C(4) D(2); items 3 and 4 are linked by nothing.
    EXPECT_EQ(table("", "_ITEM_NUM_ _LEAF1_", items, linked), "1 A\n2 B\n4 D\n");
}

TEST(ItemIndex, LinksOfAKindTheItemLacksAreNeutralisedAndTheirCellsToo)
{
    host_list items{{"xxxxxxxxxxxxxxONE", 1}, {"xxxxxxxxxxxxxxTWO #2", 2}};
    const std::string row =
        "<tr><td>_LEAF1_</td>"
        "<td><a href=\"#_TARGET_DATA_\">_ITEM_PAGE_LINK_</a></td>"
        "<td><a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a></td>"
        "<td><a href=\"#_TARGET_BULK_\">_BULK_LINK_</a></td></tr>";
    linked_items linked;
    list2_append_to_end(linked.data_sheet.handle(), "1", 1);
    list2_append_to_end(linked.bulk.handle(), "2", 0);
    // No item has a summary anchor: its link and the cell around it go in every row. Item 1
    // lacks bulk lines that item 2 has: only its link tag goes.
    EXPECT_EQ(table("", row, items, linked),
              "<tr><td>ONE</td>"
              "<td><a href=\"#_DD_xxxxxxxxxxxxxxONE\">Equipment Design Data</a></td>"
              "<!td><!a href=\"#\"></a></td>"
              "<td><!a href=\"#\"></a></td></tr>\n"
              "<tr><td>TWO #2</td>"
              "<td><!a href=\"#\"></a></td>"
              "<!td><!a href=\"#\"></a></td>"
              "<td><a href=\"#_BK_xxxxxxxxxxxxxxTWO_$2\">Detailed Bulks</a></td></tr>\n");
}

TEST(ItemIndex, DesignDataLinkTextsFollowTheSheetKind)
{
    host_list items{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", -7}, {"h", 8}};
    linked_items linked;
    // Item 6 twice (its first entry's kind counts), item -7 with its sign, item 8 only as "08",
    // which no item number is written as.
    for (const auto &[number, kind] : std::vector<std::pair<const char *, uint64_t>>{
             {"6", 2}, {"5", 5}, {"4", 4}, {"3", 3}, {"2", 2}, {"1", 1}, {"6", 1}, {"-7", 3}, {"08", 1}})
        list2_append_to_end(linked.data_sheet.handle(), number, kind);
    // Equal (empty) captions keep the item list's order.
    EXPECT_EQ(table("", "_ITEM_PAGE_LINK_;", items, linked),
              "Equipment Design Data;\nComponent Design Data;\nArea Bulks Report;\nBulks Design Data;\n"
              "Design Data;\nComponent Design Data;\nArea Bulks Report;\n");
}

TEST(ItemIndex, PlaceholdersLeftInTheStartPieceAreTakenFirst)
{
    host_list items{{"xxxxxxxxxxxxxxA", 1}, {"xxxxxxxxxxxxxxB", 2}};
    linked_items linked;
    list2_append_to_end(linked.summary.handle(), "1", 0);
    list2_append_to_end(linked.summary.handle(), "2", 0);
    // Row 1's caption fills the start piece's token, row 2's fills row 1's, row 2 keeps its own.
    EXPECT_EQ(table("start _LEAF1_\n", "row _LEAF1_", items, linked), "start A\nrow B\nrow _LEAF1_\n");
}

}  // namespace
