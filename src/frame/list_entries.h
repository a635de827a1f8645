// Entries of the list library's lists read back as texts of their own. A list handle that is not
// a live list reads as an empty list, and a missing entry as nothing.
#ifndef RPTLINK_FRAME_LIST_ENTRIES_H
#define RPTLINK_FRAME_LIST_ENTRIES_H

#include <cstdint>
#include <optional>
#include <string>

#include "siblings.h"

namespace rptlink {

struct list_entry {
    std::string text;
    uint64_t data = 0;
};

// The entry at position, or nothing when the list has no entry with a text there.
inline std::optional<list_entry> find_entry(rl_list list, int position)
{
    list_entry entry;
    const char *text = list2_get_item(list, position, &entry.data);
    if (!text)
        return std::nullopt;
    entry.text = text;
    return entry;
}

// The entry at position; one that is not there reads as an empty text with data word 0.
inline list_entry entry_of(rl_list list, int position) { return find_entry(list, position).value_or(list_entry{}); }

}  // namespace rptlink

#endif
