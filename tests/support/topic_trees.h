// Topic trees built by hand, as the project report's load builds them: lists of lists whose
// leaves are topic records. The lists of one tree are deleted together.
#ifndef RPTLINK_TESTS_SUPPORT_TOPIC_TREES_H
#define RPTLINK_TESTS_SUPPORT_TOPIC_TREES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rptlink/rptlink.h"

namespace rptlink::testing {

class tree_builder {
public:
    tree_builder() = default;
    ~tree_builder()
    {
        for (rl_list list : lists_)
            list2_delete(list);
    }
    tree_builder(const tree_builder &) = delete;
    tree_builder &operator=(const tree_builder &) = delete;

    // A topic record: title, start and end in decimal, page count.
    rl_list record(std::string_view title, long long start, long long end)
    {
        return list({{std::string(title), 0}, {std::to_string(start), 0}, {std::to_string(end), 0}, {"1", 0}});
    }
    rl_list list(const std::vector<std::pair<std::string, uint64_t>> &entries)
    {
        const rl_list made = list2_create();
        lists_.push_back(made);
        for (const auto &[text, data] : entries)
            list2_append_to_end(made, text.c_str(), data);
        return made;
    }

private:
    std::vector<rl_list> lists_;
};

}  // namespace rptlink::testing

#endif
