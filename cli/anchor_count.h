// The items that got anchors in a document the library wrote, counted from the document itself.
#ifndef RPTLINK_CLI_ANCHOR_COUNT_H
#define RPTLINK_CLI_ANCHOR_COUNT_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rptlink::cli {

// An anchor line pattern of a template: the text before and after its token, from the last
// template line that holds the token, as the library takes it.
struct anchor_pattern {
    std::string before, after;
    bool found = false;
    std::optional<std::string_view> anchor_of(std::string_view line) const
    {
        if (!found || line.size() < before.size() + after.size() || !line.starts_with(before) ||
            !line.ends_with(after))
            return std::nullopt;
        return line.substr(before.size(), line.size() - before.size() - after.size());
    }
};

// For each prefix, the distinct names of the anchors that start with it on the document's lines
// of the pattern (an item with several anchors of a kind counts once); none for a pattern with
// no text before its token. A large document is read in parts by threads side by side (parts: 0
// for as many as its size takes).
std::vector<std::size_t> count_anchored_items(const std::string &document, const anchor_pattern &pattern,
                                              const std::vector<std::string_view> &prefixes, std::size_t parts = 0);

}  // namespace rptlink::cli

#endif
