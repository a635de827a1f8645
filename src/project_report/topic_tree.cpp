/*
 * Turns the section table into nested lists and reads single topic records back out of such lists.
 * The root's entries are chapters, and an entry's data value is the handle of the list below it,
 * or 0 for none. The topic_tree object owns the lists made through it and deletes them together.
 * Building needs a loaded table and also changes it: names get initial capitals and a page count
 * of 0 becomes 1.
 */
#include "topic_tree.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "project_report/report_structure.h"
#include "frame/report_lines.h"
#include "report_format.h"

namespace rptlink {

namespace format = project_report_format;

topic_tree::~topic_tree() { delete_all(); }

// The source is left with no root and no lists, so its destructor deletes nothing that now belongs
// here.
topic_tree::topic_tree(topic_tree &&other) noexcept
    : root_(std::exchange(other.root_, 0)), lists_(std::move(other.lists_))
{
    other.lists_.clear();
}

topic_tree &topic_tree::operator=(topic_tree &&other) noexcept
{
    // Without this test, a self-assignment would delete the very lists it is meant to keep.
    if (this != &other) {
        delete_all();
        root_ = std::exchange(other.root_, 0);
        lists_ = std::move(other.lists_);
        other.lists_.clear();
    }
    return *this;
}

rl_list topic_tree::create_list()
{
    lists_.reserve(lists_.size() + 1);  // so that a list once made is always recorded
    const rl_list list = list2_create();
    lists_.push_back(list);
    return list;
}

// Searches from the newest list back and ignores a handle this tree did not record. Lists that its
// entries refer to stay recorded and are still deleted with the tree.
void topic_tree::delete_list(rl_list list)
{
    for (std::size_t i = lists_.size(); i-- > 0;) {
        if (lists_[i] == list) {
            lists_.erase(lists_.begin() + static_cast<std::ptrdiff_t>(i));
            list2_delete(list);
            return;
        }
    }
}

void topic_tree::delete_all() noexcept
{
    // The flat record holds nested lists too, so no walk through the tree is needed.
    for (rl_list list : lists_)
        list2_delete(list);
    lists_.clear();
    root_ = 0;
}

namespace {

void append(rl_list list, const std::string &text, rl_list sub_list)
{
    list2_append_to_end(list, text.c_str(), static_cast<uint64_t>(sub_list));
}

void put_in_initial_capitals(section_entry &entry) { to_init_caps(entry.name.data()); }

}  // namespace

// The marks match printed titles such as "SUMMARY BY REPORT GROUP"; the comparison matches the
// fixed chapter name, which is in mixed case.
bool is_group_summary_name(std::string_view name)
{
    return (contains(name, format::summary_mark) && contains(name, format::report_group_mark)) ||
           name == format::summary_of_report_groups;
}

// The four entries are told apart by their order alone, which read_topic_record relies on; their
// data stays 0, which marks the list as a record and not a pair list.
rl_list make_topic_record(topic_tree &tree, std::size_t index)
{
    section_entry &entry = report_structure->section_table[index];
    const rl_list record = tree.create_list();
    list2_append_to_end(record, entry.name.c_str(), 0);
    list2_append_to_end(record, std::to_string(entry.start_pos).c_str(), 0);
    list2_append_to_end(record, std::to_string(entry.end_pos).c_str(), 0);
    // A section scanned without meeting a page line still counts as one page; the table keeps the
    // corrected count.
    if (entry.page_count == 0)
        entry.page_count = 1;
    list2_append_to_end(record, std::to_string(entry.page_count).c_str(), 0);
    return record;
}

// Entries follow table order. A category without sections gives an empty list, not 0, and the
// caller decides whether to keep it.
rl_list build_chapter_list(topic_tree &tree, char category)
{
    section_records &table = report_structure->section_table;
    const rl_list chapter = tree.create_list();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].category != category)
            continue;
        // Done before the record is made, so that the entry and the title in its record read the
        // same.
        put_in_initial_capitals(table[i]);
        append(chapter, table[i].name, make_topic_record(tree, i));
    }
    return chapter;
}

rl_list build_group_list(topic_tree &tree)
{
    section_records &table = report_structure->section_table;
    const rl_list groups = tree.create_list();
    std::size_t i = 0;
    while (i < table.size() && table[i].category != report_group_information)
        ++i;
    // The summary of report groups comes first, tested before its name is changed.
    if (i < table.size() && is_group_summary_name(table[i].name)) {
        put_in_initial_capitals(table[i]);
        append(groups, table[i].name, make_topic_record(tree, i));
        ++i;
    }
    // Other chapters can stand between the summary and the first group: in the table of contents
    // layout, five project chapters from "Field manpower" to "Equipment rental" follow the
    // summary.
    while (i < table.size() && table[i].category != report_group_information)
        ++i;
    // Each group: its heading record, then the two records after it in a pair list.
    for (; i < table.size() && table[i].category == report_group_information; i += 3) {
        const rl_list pair = tree.create_list();
        // A heading at index 14 takes records 15 and 16, and the next heading is looked for at 17.
        // The size test lets a last group have fewer than two records, even none.
        for (std::size_t j = i + 1; j <= i + 2 && j < table.size(); ++j) {
            put_in_initial_capitals(table[j]);
            append(pair, table[j].name, make_topic_record(tree, j));
        }
        // The heading record gives only its name; its data is the pair list, not a topic record.
        append(groups, table[i].name, pair);
    }
    return groups;
}

topic_tree build_topic_tree()
{
    topic_tree tree;
    const rl_list root = tree.create_list();
    tree.set_root(root);
    append(root, std::string(introduction_chapter), build_chapter_list(tree, front_matter));
    append(root, std::string(project_information_chapter), build_chapter_list(tree, project_information));
    // Whether the chapter is wanted shows only once it is built. The contract chapter is left out
    // when empty, while the other chapters are added even without entries.
    const rl_list contracts = build_chapter_list(tree, contract_information);
    if (list2_length(contracts) >= 1)
        append(root, std::string(contract_information_chapter), contracts);
    else
        tree.delete_list(contracts);
    append(root, std::string(report_group_information_chapter), build_group_list(tree));
    append(root, std::string(appendices_chapter), build_chapter_list(tree, appendices));
    return tree;
}

namespace {

// An unsigned decimal as a topic record holds it: blanks and tabs before the digits are passed
// over and the first other character ends it; it stops at the largest value of its field, so
// that a host's position beyond any file reads as the end of the file.
template <typename Number>
Number read_decimal(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<Number>::max());
    std::uint64_t value = 0;
    for (std::size_t i = first == std::string_view::npos ? text.size() : first; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            break;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so the value never passes the limit. With a limit of
        // 4294967295 and 429496729 read so far, a digit 5 still fits, but a 6 returns the limit.
        if (value > (limit - digit) / 10)
            return std::numeric_limits<Number>::max();
        value = value * 10 + digit;
    }
    return static_cast<Number>(value);
}

bool any_entry_carries_a_list(rl_list list)
{
    const int length = list2_length(list);
    for (int i = 0; i < length; ++i) {
        uint64_t data = 0;
        if (list2_get_item(list, i, &data) && data != 0)
            return true;
    }
    return false;
}

}  // namespace

// An empty list counts as a pair list because a topic record has entries, while a group heading at
// the table's very end gets an empty pair.
bool is_group_pair_list(rl_list data)
{
    return data != 0 && (list2_length(data) == 0 || any_entry_carries_a_list(data));
}

std::optional<topic_record> read_topic_record(rl_list record)
{
    const char *title = list2_get_item(record, topic_title, nullptr);
    const char *start = list2_get_item(record, topic_start, nullptr);
    const char *end = list2_get_item(record, topic_end, nullptr);
    // Title and both offsets are required, and a list with sub lists is a chapter or pair list,
    // not a record. The page count may be missing; the field then keeps its initial value.
    if (!title || !start || !end || any_entry_carries_a_list(record))
        return std::nullopt;
    topic_record topic;
    topic.title = title;
    topic.start_pos = read_decimal<file_offset>(start);
    topic.end_pos = read_decimal<file_offset>(end);
    if (const char *pages = list2_get_item(record, topic_page_count, nullptr))
        topic.page_count = read_decimal<unsigned>(pages);
    return topic;
}

}  // namespace rptlink
