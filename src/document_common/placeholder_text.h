// A growing template text whose placeholders are filled in place, each at its first occurrence
// in the whole text, as placeholder substitution on the whole buffer does, but without searching
// from the text's start every time: for every token the text remembers a point before which the
// token does not occur. A change moves that point only as far as the change can have made a new
// occurrence (the token's length before it); a search jumps ahead by the character under the
// token's last place. Link removal needs the last two "<" before a placeholder; the text remembers them for
// the place it last looked at in the same way. Filling a table of many rows thus costs time in
// proportion to the table's length.
#ifndef RPTLINK_DOCUMENT_COMMON_PLACEHOLDER_TEXT_H
#define RPTLINK_DOCUMENT_COMMON_PLACEHOLDER_TEXT_H

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rptlink {

class placeholder_text {
public:
    // The tokens are the placeholders the text will be asked for; they must outlive it.
    placeholder_text(std::string text, std::span<const std::string_view> tokens);

    const std::string &text() const { return text_; }
    std::string release() { return std::move(text_); }

    void append(std::string_view more);

    // Replaces the first occurrence of tokens[token] by value; false when the text holds none.
    bool substitute(std::size_t token, std::string_view value);

    // Removes the first occurrence of tokens[token] and neutralises the tag that holds it: a
    // "!" goes after the last "<" before it, so that the tag opens with "<!", which browsers
    // ignore; with enclosing_too, also after the "<" before that one (the enclosing tag). A "<"
    // that is not there is not looked for further. False when the text holds no such token.
    bool remove_link(std::size_t token, bool enclosing_too);

    // The first occurrence of tokens[token] in the whole text, or npos.
    std::size_t find(std::size_t token);

private:
    // What is known of the "<" before a place: the last (up to two) of them before `end`,
    // ascending; with `complete`, there is no other "<" before the first of them.
    struct less_than_signs {
        std::size_t end = 0;
        std::size_t count = 0;
        std::array<std::size_t, 2> at{};
        bool complete = true;
    };

    // The last two "<" before position, the last first; count says how many there are (0 to 2).
    std::array<std::size_t, 2> last_two_signs_before(std::size_t position, std::size_t &count);
    // Records that removed characters at `at` were replaced by the inserted ones (already in
    // the text).
    void changed(std::size_t at, std::size_t removed, std::size_t inserted);
    void replace(std::size_t at, std::size_t removed, std::string_view value);

    // The first occurrence of tokens_[token] at or after from (a search that skips ahead by the
    // character under the token's last place), or npos.
    std::size_t search(std::size_t token, std::size_t from) const;

    std::string text_;
    std::vector<std::string_view> tokens_;
    std::vector<std::array<std::size_t, 256>> skips_;  // per token: how far a character lets a search jump
    std::vector<std::size_t> resume_;  // no occurrence of tokens_[i] starts before resume_[i]
    less_than_signs signs_;
};

}  // namespace rptlink

#endif
