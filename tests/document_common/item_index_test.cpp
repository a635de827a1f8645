#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "document_common/item_index.h"
#include "document_common/placeholder_text.h"
#include "frame/anchor_names.h"
#include "frame/page_template.h"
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

TEST(ItemIndex, ListEntriesLinkTheItemWhoseNumberPrintfWritesAsTheirText)
{
    host_list items{{"xxxxxxxxxxxxxx0", 0}, {"xxxxxxxxxxxxxx1", 1}, {"xxxxxxxxxxxxxxMAX", 2147483647},
                    {"xxxxxxxxxxxxxxMIN", static_cast<uint64_t>(int64_t{-2147483647} - 1)}, {"xxxxxxxxxxxxxxK", 1000}};
    const std::vector<std::pair<const char *, std::string>> cases{
        {"0", "0\n"},           {"-0", ""},           {"00", ""},           {"01", ""},      {"-", ""},
        {"+1", ""},              {" 1", ""},           {"1 ", ""},           {"1", "1\n"},   {"1e3", ""},
        {"2147483647", "MAX\n"}, {"2147483648", ""},   {"-2147483648", "MIN\n"}, {"-2147483649", ""}, {"", ""},
    };
    for (const auto &[text, rows] : cases) {
        linked_items linked;
        list2_append_to_end(linked.summary.handle(), text, 0);
        EXPECT_EQ(table("", "(_LEAF1_)", items, linked), rows.empty() ? "" : "(" + rows.substr(0, rows.size() - 1) + ")\n")
            << "entry " << text;
    }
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

// An item for the table as the rule says it is written: the item's text, its number, and
// whether it has a summary, bulk and design data anchor (with the sheet kind).
struct indexed_item {
    std::string text;
    int number;
    bool summary, bulk;
    int sheet_kind;  // 0: no design data anchor
};

// The table as filling each placeholder at its first occurrence in the whole text writes it:
// rows in the order of the captions (from the item's 15th character on; equal ones in the list's
// order), positions counting every item.
std::string table_by_the_rule(const std::string &start, std::string_view row, std::vector<indexed_item> items)
{
    static const std::array<std::string_view, 8> tokens{
        "_LEAF1_", "_ITEM_NUM_", "_TARGET_MAXI_", "_MAXI_BLOCK_LINK_",
        "_TARGET_BULK_", "_BULK_LINK_", "_TARGET_DATA_", "_ITEM_PAGE_LINK_",
    };
    const auto caption = [](const indexed_item &item) { return rptlink::item_caption(item.text, nullptr); };
    const bool no_summary = std::none_of(items.begin(), items.end(), [](const auto &i) { return i.summary; });
    const bool no_bulk = std::none_of(items.begin(), items.end(), [](const auto &i) { return i.bulk; });
    const bool no_data = std::none_of(items.begin(), items.end(), [](const auto &i) { return i.sheet_kind != 0; });
    std::stable_sort(items.begin(), items.end(), [&](const auto &a, const auto &b) { return caption(a) < caption(b); });
    rptlink::placeholder_text table(start, tokens);
    for (std::size_t position = 0; position < items.size(); ++position) {
        const indexed_item &item = items[position];
        if (!item.summary && !item.bulk && item.sheet_kind == 0)
            continue;
        table.append(row);
        table.append("\n");
        table.substitute(0, caption(item));
        table.substitute(1, std::to_string(position));
        const std::string anchor = rptlink::anchor_base(item.text);
        const auto link = [&](std::size_t target, bool linked, bool none_linked, std::string_view prefix,
                              std::string_view text) {
            if (linked)
                table.substitute(target, std::string(prefix) + anchor);
            else
                table.remove_link(target, none_linked);
            table.substitute(target + 1, linked ? text : "");
        };
        link(2, item.summary, no_summary, "_MX_", "Summary Information");
        link(4, item.bulk, no_bulk, "_BK_", "Detailed Bulks");
        link(6, item.sheet_kind != 0, no_data, "_DD_", rptlink::sheet_caption(item.sheet_kind));
    }
    return table.release();
}

// The same items through the table writer.
std::string written_table(const std::string &start, std::string_view row, const std::vector<indexed_item> &items)
{
    host_list list;
    linked_items linked;
    for (const indexed_item &item : items) {
        list2_append(list.handle(), item.text.c_str(), item.number);
        const std::string number = std::to_string(item.number);
        if (item.summary)
            list2_append_to_end(linked.summary.handle(), number.c_str(), 0);
        if (item.bulk)
            list2_append_to_end(linked.bulk.handle(), number.c_str(), 0);
        if (item.sheet_kind != 0)
            list2_append_to_end(linked.data_sheet.handle(), number.c_str(), static_cast<uint64_t>(item.sheet_kind));
    }
    // Numbers of items that are not in the list are linked too, and asked for by no row.
    for (int number = 900000000; number < 900000040; ++number)
        list2_append_to_end(linked.summary.handle(), std::to_string(number).c_str(), 0);
    return table(start, row, list, linked);
}

// A row's values that could make or break a placeholder, or hold a "<", leave the row its cut form
// would write: the row and all after it are written as the rule says. Each item stands between
// plain ones, before and after it in the captions' order.
TEST(ItemIndex, ValuesThatCouldMakeAPlaceholderGiveTheTableTheRuleWrites)
{
    const std::vector<std::string_view> rows{
        "<TR><TH>_LEAF1_ _ITEM_NUM_</TH><TD><a href=\"#_TARGET_DATA_\">_ITEM_PAGE_LINK_</a></TD>"
        "<TD><a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a></TD><TD><a href=\"#_TARGET_BULK_\">_BULK_LINK_</a></TD></TR>",
        // One "<" before the bulk link: removing it needs the table's "<" before the row.
        "(_LEAF1_) <a href=\"#_TARGET_BULK_\">_BULK_LINK_</a> <b>[_TARGET_MAXI_]</b> <i>[_TARGET_DATA_]</i>",
    };
    const std::vector<std::string> texts{
        "PLAIN ONE     M middle",
        "LEAF1_x       M caption",      // its design data target "_DD_LEAF1_x..." holds "_LEAF1_"
        "ITEM_NUM_     M caption",      // the same across the bulk prefix
        " LEAF1 x      M caption",      // blanks that become a placeholder in the anchor
        "#LEAF1#x      M caption",      // "#" is "$" in the anchor: no placeholder
        "E001          M <b>",          // a caption with a "<"
        "E001          M _ITEM_NUM_",   // a caption holding a placeholder
        "E001          M _ITEM_",       // half of one
        "E001 <x>      M caption",      // an anchor with a "<"
        "TARGET_MAXI_  M caption",      // nothing the prefixes end with begins this one
    };
    // Item numbers counted up, and numbers far apart.
    for (const int spread : {1, 100003})
        for (const std::string_view row : rows)
            for (const std::string &text : texts)
                for (const bool bulk : {false, true}) {
                    const std::vector<indexed_item> items{
                        {"PLAIN BEFORE  A first", 1 * spread, true, true, 1},
                        {text, 2 * spread, true, bulk, 2},
                        {"PLAIN AFTER   Z last", -3 * spread, true, !bulk, 3},
                        {"PLAIN LATER   Z later", 4 * spread, false, true, 0},
                    };
                    EXPECT_EQ(written_table("<table>\n", row, items), table_by_the_rule("<table>\n", row, items))
                        << "row " << row << "\nitem " << text << (bulk ? " with bulk lines" : "") << " spread " << spread;
                }
}

// Captions sorted byte by byte, equal ones in the list's order: many items with captions that
// share long beginnings, differ only in their length or in bytes above 127, and a row long
// enough for the table's room to be made ready beside the sort.
TEST(ItemIndex, ManyCaptionsSortLikeTextsAndEqualOnesKeepTheListOrder)
{
    std::mt19937 random(20270104);
    const std::vector<std::string> beginnings{"", "A", "AB", "ABCDEFGH", "ABCDEFGHI", std::string(70, 'L'),
                                              std::string(20, 'P') + "Q", "\xC3\xA9t\xC3\xA9", "a"};
    const std::string ends = "AB\x7F\x80\xFF z";
    std::uniform_int_distribution<std::size_t> beginning(0, beginnings.size() - 1), end_length(0, 3),
        end_character(0, ends.size() - 1);
    std::vector<indexed_item> items;
    for (int i = 0; i < 3000; ++i) {
        std::string caption = beginnings[beginning(random)];
        for (std::size_t n = end_length(random); n > 0; --n)
            caption += ends[end_character(random)];
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "I%05d        ", i);  // 14 characters, a text of its own
        items.push_back({prefix + caption, i * 7 - 5000, true, i % 3 == 0, i % 5});
    }
    const std::string row = "<p><b>_ITEM_NUM_</b> [_LEAF1_] <a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a> " +
                            std::string(400, '.') + " <i><a href=\"#_TARGET_DATA_\">_ITEM_PAGE_LINK_</a></i></p>";
    EXPECT_EQ(written_table("", row, items), table_by_the_rule("", row, items));
}

}  // namespace
