// Which bulk lines belong to an item: the item's code, derived from its name, against the
// bulk code of the line.
#ifndef RPTLINK_ITEM_EXTRACTION_ITEM_CODES_H
#define RPTLINK_ITEM_EXTRACTION_ITEM_CODES_H

#include <string>
#include <string_view>

namespace rptlink {

// The code of an item from the first characters of its name; empty when none applies.
std::string item_code(std::string_view item_name);

// True when the bulk code begins with the item's code (an empty code takes every bulk code),
// or, for the item code "C", when the bulk code's leading number is not 0.
bool is_item_bulk(std::string_view item_name, std::string_view bulk_code);

}  // namespace rptlink

#endif
