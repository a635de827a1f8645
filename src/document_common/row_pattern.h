// A links-table row piece cut once at its placeholders, so that a row is written by appending its
// literal stretches and its values instead of searching the growing table for each placeholder.
//
// The table's rule stays the one of placeholder_text: every placeholder is filled at its first
// occurrence in the whole table, and a removed link puts a "!" after the last (and, with the
// enclosing tag, the last but one) "<" before it. The cut form writes the same text as long as
// nothing outside the row's own places can be found first:
// - the table written so far holds no placeholder;
// - the row's first and last characters, and the characters on both sides of every placeholder,
//   are no placeholder characters (so no value, empty or not, can join its neighbours, nor the row
//   the table's end, into a new placeholder), and every placeholder occurs at most once in it;
// - a link the row removes has at least two "<" before it within the row;
// - no value holds a "<" or a placeholder.
// A piece that fails the second condition gives no pattern; a row that fails the last two is
// written the exact way, and so is every row after it.
#ifndef RPTLINK_DOCUMENT_COMMON_ROW_PATTERN_H
#define RPTLINK_DOCUMENT_COMMON_ROW_PATTERN_H

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rptlink {

// What one row puts in place of each placeholder (indexed as the tokens): a value, or for a link
// placeholder its removal.
struct row_fill {
    enum class removal : unsigned char { none, tag, tag_and_enclosing };
    // What the value's writer knows of it: whether it fits (row_pattern::fits_value) or not yet.
    enum class fit : unsigned char { unknown, fits, does_not_fit };

    explicit row_fill(std::size_t tokens)
        : values(tokens), rests(tokens), removals(tokens, removal::none), fits(tokens, fit::unknown)
    {
    }

    void set(std::size_t token, std::string_view value, fit known = fit::unknown)
    {
        values[token] = value;
        rests[token] = {};
        removals[token] = removal::none;
        fits[token] = known;
    }
    // A value in two parts, the rest right after the first; a writer that has not tested the
    // whole leaves the row to the exact way.
    void set(std::size_t token, std::string_view first, std::string_view rest, fit known)
    {
        values[token] = first;
        rests[token] = rest;
        removals[token] = removal::none;
        fits[token] = known;
    }
    void remove(std::size_t token, bool enclosing_too)
    {
        values[token] = {};
        rests[token] = {};
        removals[token] = enclosing_too ? removal::tag_and_enclosing : removal::tag;
        fits[token] = fit::fits;
    }

    std::vector<std::string_view> values;
    std::vector<std::string_view> rests;
    std::vector<removal> removals;
    std::vector<fit> fits;
};

class row_pattern {
public:
    // The row text (the piece and its line end) cut at its placeholders; nothing when the piece
    // could be filled otherwise than at its own places.
    static std::optional<row_pattern> cut(std::string_view row, std::span<const std::string_view> tokens);

    // True when the text holds none of the placeholders.
    bool holds_no_placeholder(std::string_view text) const;

    // True when the row's values keep every placeholder at its place: none holds a "<" or a
    // placeholder, and every link it removes has its two "<" within the row.
    bool fits(const row_fill &fill) const;

    // True when the value holds no "<" and no placeholder.
    bool fits_value(std::string_view value) const;
    // True when every value made of these characters only fits.
    bool fits_every_value_of(std::string_view characters) const;

    // The placeholders that a fixed text ends with the beginning of: a value made of that text
    // and another fits when both fit and the other completes none of them.
    class joint {
    public:
        // True when `after`, put right after the fixed text, completes a placeholder begun in it.
        bool completed_by(std::string_view after) const
        {
            if (after.empty() || !first_[static_cast<unsigned char>(after.front())])
                return false;
            for (const std::string_view rest : rests_)
                if (after.starts_with(rest))
                    return true;
            return false;
        }

    private:
        friend class row_pattern;
        std::array<bool, 256> first_{};      // the characters the rests start with
        std::vector<std::string_view> rests_;  // what completes each begun placeholder
    };
    joint joint_after(std::string_view before) const;

    // Appends the row with its values to out.
    void append(std::string &out, const row_fill &fill) const;

private:
    // A place of the row: a placeholder to fill, or the place after a "<" that gets a "!" when the
    // link `token` is removed (`depth` 1 for its own tag, 2 for the enclosing one).
    struct place {
        std::size_t at;
        std::size_t token;
        std::size_t length;  // of the placeholder; 0 for a "!" place
        int depth;
    };

    row_pattern(std::string_view row, std::span<const std::string_view> tokens);
    // True when a "!" goes at the place for this row.
    static bool gets_mark(const place &p, const row_fill &fill);
    // True when a placeholder starts at `at`, which leaves the shortest one's length in text.
    bool placeholder_starts_at(std::string_view text, std::size_t at) const;
    // The next place from `from` on where a placeholder could start, by its first character.
    std::size_t next_candidate(std::string_view text, std::size_t from) const;

    std::string row_;
    std::vector<std::string_view> tokens_;
    std::array<bool, 256> in_token_{};     // characters that occur in a placeholder
    std::array<bool, 256> first_{};        // characters a placeholder starts with
    std::array<bool, 256> stops_{};        // and "<"
    int only_first_ = -1;                  // the one they all start with, if they do
    std::size_t shortest_ = std::string_view::npos;  // the shortest placeholder's length (2 at least)
    std::vector<bool> starts_token_;       // per pair of characters: a placeholder starts with them
    std::vector<bool> unremovable_;        // per token: in the row, but fewer than two "<" before it
    std::vector<place> places_;            // in the row's order; a "!" before a fill at one place
    std::vector<place> value_places_;      // the placeholders' places alone
    std::size_t placeholders_length_ = 0;  // of all placeholders in the row
};

}  // namespace rptlink

#endif
