// The topic tree of a project report, made from the section table after a load: five
// chapters (the contract chapter only when it has sections), each a list of sections, each
// section carrying its topic record: the title, the start and end offsets in decimal and the
// page count. Lists of the list library nest through their data words.
//
//   root:                  "Introduction" -> chapter list of category F
//                          "Project Information" -> chapter list of P
//                          "Contract Information" -> chapter list of C (only when not empty)
//                          "Report Group Information" -> group list
//                          "Appendices" -> chapter list of A
//   chapter list item:     section name (initial capitals) -> topic record
//   group list:            the summary of report groups (when there is one) -> topic record,
//                          then per group its heading name (as read) -> group pair list
//   group pair list item:  name of one of the two records after the heading -> topic record
//   topic record:          four items, data words 0: title, start, end, page count
#ifndef RPTLINK_PROJECT_REPORT_TOPIC_TREE_H
#define RPTLINK_PROJECT_REPORT_TOPIC_TREE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/platform.h"
#include "frame/siblings.h"

namespace rptlink {

inline constexpr std::string_view introduction_chapter = "Introduction";
inline constexpr std::string_view project_information_chapter = "Project Information";
inline constexpr std::string_view contract_information_chapter = "Contract Information";
inline constexpr std::string_view report_group_information_chapter = "Report Group Information";
inline constexpr std::string_view appendices_chapter = "Appendices";

// The positions of a topic record's items.
enum topic_record_item : int { topic_title = 0, topic_start = 1, topic_end = 2, topic_page_count = 3 };

// Every list of one tree: the root, the chapter and group lists, the group pair lists and the
// topic records. They are deleted together when the tree goes.
class topic_tree {
public:
    topic_tree() = default;
    ~topic_tree();
    topic_tree(topic_tree &&other) noexcept;
    topic_tree &operator=(topic_tree &&other) noexcept;
    topic_tree(const topic_tree &) = delete;
    topic_tree &operator=(const topic_tree &) = delete;

    rl_list root() const { return root_; }
    void set_root(rl_list root) { root_ = root; }

    // A new empty list that belongs to the tree.
    rl_list create_list();
    // Deletes a list of the tree that is not used after all.
    void delete_list(rl_list list);

private:
    void delete_all() noexcept;

    rl_list root_ = 0;
    std::vector<rl_list> lists_;
};

// The tree of the section table of the last load. Section names of the chapters and of the
// group pair lists are put in initial capitals in the table itself, and page counts of 0 are
// raised to 1 there.
topic_tree build_topic_tree();
rl_list build_chapter_list(topic_tree &tree, char category);
rl_list build_group_list(topic_tree &tree);
rl_list make_topic_record(topic_tree &tree, std::size_t index);

// True for the name of the section that leads the group list as the summary of report groups,
// tested before the name is put in initial capitals: it holds both "SUMMAR" and "REPORT GROUP"
// (a contract report), or it is the chapter row "Summary of report groups". The load files such a
// contract report with the report groups by the same test.
bool is_group_summary_name(std::string_view name);

// What a section's data word holds, told from the lists themselves rather than from titles: a
// group pair list is a list that is empty or whose entries carry list handles; a topic record's
// entries carry none. A handle the list library does not know reads as an empty list, and so as
// a group without sub-entries; the data word 0 is no list at all.
bool is_group_pair_list(rl_list data);

// A topic record read back: the list has its title, start and end, and none of its entries
// carries a list handle. The positions and the page count are read as unsigned decimals: blanks
// before the digits are passed over, the first other character ends the number, a number too
// large for its field reads as the largest, and one without digits as 0; a missing page count
// reads as 0. Nothing when the list is no topic record.
struct topic_record {
    std::string title;
    file_offset start_pos = 0;
    file_offset end_pos = 0;
    unsigned page_count = 0;
};
std::optional<topic_record> read_topic_record(rl_list record);

}  // namespace rptlink

#endif
