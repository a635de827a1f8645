#include "placeholder.h"

namespace rptlink {

namespace {

// Replaces the first token at or after from; returns the offset after the value, or npos.
std::size_t replace_from(std::string &line, std::size_t from, std::string_view token,
                         std::string_view value)
{
    if (token.empty())
        return std::string::npos;
    std::size_t at = line.find(token, from);
    if (at == std::string::npos)
        return std::string::npos;
    line.replace(at, token.size(), value);
    return at + value.size();
}

}  // namespace

bool substitute_placeholder(std::string &line, std::string_view token, std::string_view value)
{
    return replace_from(line, 0, token, value) != std::string::npos;
}

bool substitute_placeholder_all(std::string &line, std::string_view token, std::string_view value)
{
    bool replaced = false;
    for (std::size_t from = 0; (from = replace_from(line, from, token, value)) != std::string::npos;)
        replaced = true;
    return replaced;
}

}  // namespace rptlink
