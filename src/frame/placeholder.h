// Filling the placeholders of template lines.
#ifndef RPTLINK_FRAME_PLACEHOLDER_H
#define RPTLINK_FRAME_PLACEHOLDER_H

#include <string>
#include <string_view>

namespace rptlink {

// Replaces the first occurrence of token in line by value (plain, case-sensitive search);
// the rest of the line, its line end included, follows the value. False when the line holds
// no token; the line is then unchanged.
bool substitute_placeholder(std::string &line, std::string_view token, std::string_view value);

// Replaces every occurrence of token. Each search starts right after the value inserted by the
// one before, so a value holding the token itself is not searched again. False when the line
// held no token.
bool substitute_placeholder_all(std::string &line, std::string_view token, std::string_view value);

}  // namespace rptlink

#endif
