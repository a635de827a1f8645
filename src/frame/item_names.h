// Item names from the host's item list (entry text = name, data word = item number).
#ifndef RPTLINK_FRAME_ITEM_NAMES_H
#define RPTLINK_FRAME_ITEM_NAMES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "siblings.h"

namespace rptlink {

// The name of the first entry whose data word is number (sign-extended), or the empty text.
std::string item_name(rl_list item_list, int number);

// The same look-up for a whole call: the first name is found by a scan that stops at the
// entry, as one look-up needs; from the second on the list has been read once into an index
// of the names as the list holds them, so every further name is found in constant time. Item
// numbers that lie close together (as an estimate numbers its items) index a table of their
// range directly, so that the items of a report, met in number order, are looked up in order;
// others go through a hash table. The list must not change while the index is used.
class item_name_index {
public:
    explicit item_name_index(rl_list item_list) : list_(item_list) {}
    // Valid until the next call of name(), or as long as the list does not change.
    std::string_view name(int number) const;

private:
    void build() const;
    std::size_t slot_of(uint64_t number) const;
    std::size_t hashed_slot_of(uint64_t number) const;

    rl_list list_;
    mutable bool built_ = false;
    mutable bool scanned_once_ = false;
    mutable std::string scanned_name_;
    // The item numbers and their names: slot number - lowest_ of a range's table, or an
    // open-addressing table when the numbers are spread; a slot is empty when its name is null.
    struct slot {
        uint64_t number = 0;
        const char *name = nullptr;
        std::size_t length = 0;
    };
    mutable std::vector<slot> slots_;
    mutable bool by_range_ = false;
    mutable uint64_t lowest_ = 0;
};

}  // namespace rptlink

#endif
