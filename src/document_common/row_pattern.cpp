#include "row_pattern.h"

#include <algorithm>
#include <cstring>

namespace rptlink {

namespace {

constexpr char less_than = '<';

std::size_t character(char c) { return static_cast<unsigned char>(c); }
std::size_t character_pair(char first, char second) { return character(first) << 8 | character(second); }

// Every start of `token` in text.
std::vector<std::size_t> occurrences(std::string_view text, std::string_view token)
{
    std::vector<std::size_t> found;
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

row_pattern::row_pattern(std::string_view row, std::span<const std::string_view> tokens)
    : row_(row), tokens_(tokens.begin(), tokens.end()), starts_token_(1 << 16, false), unremovable_(tokens.size(), false)
{
    for (const std::string_view token : tokens_) {
        for (const char c : token)
            in_token_[character(c)] = true;
        if (token.size() >= 2)
            starts_token_[character_pair(token[0], token[1])] = true;
        if (!token.empty())
            first_[character(token.front())] = true;
        shortest_ = std::min(shortest_, std::max<std::size_t>(token.size(), 2));
    }
    stops_ = first_;
    stops_[character(less_than)] = true;
    if (std::count(first_.begin(), first_.end(), true) == 1)
        only_first_ = static_cast<int>(std::find(first_.begin(), first_.end(), true) - first_.begin());
}

std::size_t row_pattern::next_candidate(std::string_view text, std::size_t from) const
{
    if (from >= text.size())
        return text.size();
    if (only_first_ >= 0) {
        const void *found = std::memchr(text.data() + from, only_first_, text.size() - from);
        return found ? static_cast<std::size_t>(static_cast<const char *>(found) - text.data()) : text.size();
    }
    while (from < text.size() && !first_[character(text[from])])
        ++from;
    return from;
}

std::optional<row_pattern> row_pattern::cut(std::string_view row, std::span<const std::string_view> tokens)
{
    row_pattern pattern(row, tokens);
    const auto token_character = [&](char c) { return pattern.in_token_[character(c)]; };
    // A "!" or a "<" that could be part of a placeholder leaves the neighbours argument without
    // ground; a row that starts or ends with a placeholder character could join the text around it
    // into a placeholder.
    if (token_character(less_than) || token_character('!') || row.empty() || token_character(row.front()) ||
        token_character(row.back()))
        return std::nullopt;
    const std::string_view text = pattern.row_;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const std::string_view token = tokens[t];
        if (token.size() < 2)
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
    for (const place &p : pattern.places_)
        if (p.length != 0) {
            pattern.value_places_.push_back(p);
            pattern.placeholders_length_ += p.length;
        }
    return pattern;
}

bool row_pattern::holds_no_placeholder(std::string_view text) const
{
    // No placeholder starts where fewer characters than the shortest one's are left.
    if (text.size() < shortest_)
        return true;
    const std::string_view starts = text.substr(0, text.size() - shortest_ + 1);
    for (std::size_t i = next_candidate(starts, 0); i < starts.size(); i = next_candidate(starts, i + 1))
        if (placeholder_starts_at(text, i))
            return false;
    return true;
}

bool row_pattern::placeholder_starts_at(std::string_view text, std::size_t at) const
{
    if (!starts_token_[character_pair(text[at], text[at + 1])])
        return false;
    const std::string_view rest = text.substr(at);
    for (const std::string_view token : tokens_)
        if (token[1] == rest[1] && rest.starts_with(token))
            return true;
    return false;
}

bool row_pattern::fits_value(std::string_view value) const
{
    // One pass over the value (mostly short): a "<" ends it, a placeholder's first character is
    // looked at more closely.
    const std::size_t last_start = value.size() >= shortest_ ? value.size() - shortest_ : std::string_view::npos;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::size_t c = character(value[i]);
        if (!stops_[c])
            continue;
        if (value[i] == less_than)
            return false;
        if (last_start != std::string_view::npos && i <= last_start && placeholder_starts_at(value, i))
            return false;
    }
    return true;
}

bool row_pattern::fits_every_value_of(std::string_view characters) const
{
    if (characters.find(less_than) != std::string_view::npos)
        return false;
    return std::none_of(tokens_.begin(), tokens_.end(), [&](std::string_view token) {
        return token.find_first_not_of(characters) == std::string_view::npos;
    });
}

row_pattern::joint row_pattern::joint_after(std::string_view before) const
{
    joint found;
    for (const std::string_view token : tokens_)
        for (std::size_t begun = 1; begun < token.size() && begun <= before.size(); ++begun)
            if (before.ends_with(token.substr(0, begun))) {
                const std::string_view rest = token.substr(begun);
                found.rests_.push_back(rest);
                found.first_[character(rest.front())] = true;
            }
    return found;
}

bool row_pattern::fits(const row_fill &fill) const
{
    for (std::size_t t = 0; t < tokens_.size(); ++t) {
        const row_fill::fit known = fill.fits[t];
        if (known == row_fill::fit::does_not_fit ||
            (known == row_fill::fit::unknown && (!fill.rests[t].empty() || !fits_value(fill.values[t]))))
            return false;
    }
    // A removed link needs both of its "!" places within the row.
    for (std::size_t t = 0; t < tokens_.size(); ++t)
        if (unremovable_[t] && fill.removals[t] != row_fill::removal::none)
            return false;
    return true;
}

bool row_pattern::gets_mark(const place &p, const row_fill &fill)
{
    const row_fill::removal removal = fill.removals[p.token];
    return removal == row_fill::removal::tag_and_enclosing || (removal == row_fill::removal::tag && p.depth == 1);
}

void row_pattern::append(std::string &out, const row_fill &fill) const
{
    // Without a removed link no "!" place has its mark: the row is its stretches and values.
    const bool marks = std::any_of(fill.removals.begin(), fill.removals.end(),
                                   [](row_fill::removal r) { return r != row_fill::removal::none; });
    const std::vector<place> &places = marks ? places_ : value_places_;
    // The row's length first, so that the table grows once per row; a "!" place without its
    // mark does not cut the stretch it stands in.
    std::size_t length = row_.size() - placeholders_length_;
    for (const place &p : places)
        length += p.length != 0 ? fill.values[p.token].size() + fill.rests[p.token].size() : (gets_mark(p, fill) ? 1 : 0);
    const std::size_t start = out.size();
    out.resize(start + length);
    char *to = out.data() + start;
    const auto put = [&to](const char *text, std::size_t count) {
        if (count > 0)
            std::memcpy(to, text, count);
        to += count;
    };
    std::size_t from = 0;
    for (const place &p : places) {
        if (p.length == 0 && !gets_mark(p, fill))
            continue;
        put(row_.data() + from, p.at - from);
        from = p.at;
        if (p.length != 0) {
            put(fill.values[p.token].data(), fill.values[p.token].size());
            put(fill.rests[p.token].data(), fill.rests[p.token].size());
            from += p.length;
        } else {
            *to++ = '!';
        }
    }
    put(row_.data() + from, row_.size() - from);
}

}  // namespace rptlink
