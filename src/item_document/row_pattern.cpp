#include "row_pattern.h"

#include <algorithm>
#include <cstring>

namespace rptlink {

namespace {

constexpr char less_than = '<';

std::size_t character(char c) { return static_cast<unsigned char>(c); }

// Every start of `token` in text.
std::vector<std::size_t> occurrences(std::string_view text, std::string_view token)
{
    std::vector<std::size_t> found;
    // Going on at at + 1 finds overlapping occurrences as well, so cut notices them as duplicates.
    for (std::size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, at + 1))
        found.push_back(at);
    return found;
}

// The last two "<" before `end`, the last first; fewer when the text has fewer.
std::vector<std::size_t> last_two_signs_before(std::string_view text, std::size_t end)
{
    std::vector<std::size_t> signs;
    for (std::size_t i = end; i > 0 && signs.size() < 2; --i)
        if (text[i - 1] == less_than)
            signs.push_back(i - 1);
    return signs;
}

}  // namespace

row_pattern::row_pattern(std::string_view row, const std::vector<std::string_view> &tokens)
    : row_(row), tokens_(tokens), unremovable_(tokens.size(), false)
{
    for (const std::string_view token : tokens_) {
        for (const char c : token)
            in_token_[character(c)] = true;
        if (!token.empty())
            starts_token_[character(token.front())] = true;
    }
}

std::optional<row_pattern> row_pattern::cut(std::string_view row, const std::vector<std::string_view> &tokens)
{
    row_pattern pattern(row, tokens);
    const auto token_character = [&](char c) { return pattern.in_token_[character(c)]; };
    // A "!" or a "<" that could be part of a placeholder leaves the neighbours argument without
    // ground.
    // A row that starts or ends with one of them could join the text around it into a placeholder.
    if (token_character(less_than) || token_character('!') || row.empty() || token_character(row.front()) ||
        token_character(row.back()))
        return std::nullopt;
    const std::string_view text = pattern.row_;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const std::string_view token = tokens[t];
        if (token.empty())
            return std::nullopt;
        const std::vector<std::size_t> found = occurrences(text, token);
        if (found.empty())
            continue;  // filled nowhere: the table holds no such placeholder
        const std::size_t at = found.front();
        const std::size_t end = at + token.size();
        if (found.size() > 1 || at == 0 || end >= text.size() || token_character(text[at - 1]) ||
            token_character(text[end]))
            return std::nullopt;
        const std::vector<std::size_t> signs = last_two_signs_before(text, at);
        if (signs.size() == 2) {
            pattern.places_.push_back({signs[0] + 1, t, 0, 1});
            pattern.places_.push_back({signs[1] + 1, t, 0, 2});
        } else {
            pattern.unremovable_[t] = true;
        }
        pattern.places_.push_back({at, t, token.size(), 0});
    }
    // In the row's order; at one place the "!" comes before the value.
    std::stable_sort(pattern.places_.begin(), pattern.places_.end(), [](const place &a, const place &b) {
        return a.at != b.at ? a.at < b.at : (a.length == 0 && b.length != 0);
    });
    return pattern;
}

bool row_pattern::holds_no_placeholder(std::string_view text) const
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!starts_token_[character(text[i])])
            continue;
        const std::string_view rest = text.substr(i);
        for (const std::string_view token : tokens_)
            if (rest.starts_with(token))
                return false;
    }
    return true;
}

bool row_pattern::fits(const row_fill &fill) const
{
    for (std::size_t t = 0; t < tokens_.size(); ++t) {
        const std::string_view value = fill.values[t];
        if (std::memchr(value.data(), less_than, value.size()) || !holds_no_placeholder(value))
            return false;
    }
    // A removed link needs both of its "!" places within the row.
    for (std::size_t t = 0; t < tokens_.size(); ++t)
        if (unremovable_[t] && fill.removals[t] != row_fill::removal::none)
            return false;
    return true;
}

void row_pattern::append(std::string &out, const row_fill &fill) const
{
    std::size_t from = 0;
    for (const place &p : places_) {
        out.append(row_, from, p.at - from);
        from = p.at;
        const row_fill::removal removal = fill.removals[p.token];
        if (p.length != 0) {
            out.append(fill.values[p.token]);
            from += p.length;
        } else if (removal == row_fill::removal::tag_and_enclosing ||
                   (removal == row_fill::removal::tag && p.depth == 1)) {
            out.push_back('!');
        }
    }
    out.append(row_, from, std::string::npos);
}

}  // namespace rptlink
