#include "placeholder_text.h"

#include <algorithm>
#include <cstring>

namespace rptlink {

namespace {

constexpr char less_than = '<';

// Up to two positions of "<", in a small list that keeps the last ones.
struct sign_chain {
    std::array<std::size_t, 6> at{};
    std::size_t count = 0;
    bool dropped = false;  // earlier signs were left out

    void push(std::size_t position)
    {
        if (count == at.size()) {
            std::copy(at.begin() + 1, at.end(), at.begin());
            --count;
            dropped = true;
        }
        at[count++] = position;
    }
};

}  // namespace

placeholder_text::placeholder_text(std::string text, std::span<const std::string_view> tokens)
    : text_(std::move(text)), tokens_(tokens.begin(), tokens.end()), skips_(tokens_.size()), resume_(tokens_.size(), 0)
{
    for (std::size_t t = 0; t < tokens_.size(); ++t) {
        const std::string_view token = tokens_[t];
        skips_[t].fill(token.size());
        for (std::size_t i = 0; i + 1 < token.size(); ++i)
            skips_[t][static_cast<unsigned char>(token[i])] = token.size() - 1 - i;
    }
}

std::size_t placeholder_text::search(std::size_t token, std::size_t from) const
{
    const std::string_view wanted = tokens_[token];
    const std::size_t length = wanted.size();
    if (length == 0)
        return std::string::npos;
    const std::array<std::size_t, 256> &skip = skips_[token];
    const char last = wanted[length - 1];
    const char *text = text_.data();
    for (std::size_t at = from; at + length <= text_.size();) {
        const char c = text[at + length - 1];
        if (c == last && std::memcmp(text + at, wanted.data(), length - 1) == 0)
            return at;
        at += skip[static_cast<unsigned char>(c)];
    }
    return std::string::npos;
}

void placeholder_text::append(std::string_view more)
{
    const std::size_t at = text_.size();
    text_.append(more);
    changed(at, 0, more.size());
}

std::size_t placeholder_text::find(std::size_t token)
{
    const std::string_view wanted = tokens_[token];
    const std::size_t found = search(token, resume_[token]);
    if (found == std::string::npos) {
        // Nowhere yet: a later text can only complete one that starts in the last length - 1.
        resume_[token] = text_.size() >= wanted.size() ? text_.size() - wanted.size() + 1 : 0;
        return std::string::npos;
    }
    resume_[token] = found;
    return found;
}

bool placeholder_text::substitute(std::size_t token, std::string_view value)
{
    const std::size_t at = find(token);
    if (at == std::string::npos)
        return false;
    replace(at, tokens_[token].size(), value);
    return true;
}

bool placeholder_text::remove_link(std::size_t token, bool enclosing_too)
{
    const std::size_t at = find(token);
    if (at == std::string::npos)
        return false;
    std::size_t signs = 0;
    const std::array<std::size_t, 2> before = last_two_signs_before(at, signs);
    // From the back, so that the positions found stay valid.
    replace(at, tokens_[token].size(), {});
    if (signs >= 1)
        replace(before[0] + 1, 0, "!");
    if (enclosing_too && signs >= 2)
        replace(before[1] + 1, 0, "!");
    return true;
}

void placeholder_text::replace(std::size_t at, std::size_t removed, std::string_view value)
{
    text_.replace(at, removed, value);
    changed(at, removed, value.size());
}

std::array<std::size_t, 2> placeholder_text::last_two_signs_before(std::size_t position, std::size_t &count)
{
    std::array<std::size_t, 2> found{};
    count = 0;
    auto take = [&](std::size_t at) {
        if (count < 2)
            found[count++] = at;
    };
    auto scan_back = [&](std::size_t from, std::size_t down_to) {
        for (std::size_t i = from; i > down_to && count < 2; --i)
            if (text_[i - 1] == less_than)
                take(i - 1);
    };
    const less_than_signs &known = signs_;
    if (position >= known.end) {
        scan_back(position, known.end);
        for (std::size_t k = known.count; k > 0 && count < 2; --k)
            take(known.at[k - 1]);
        if (count < 2 && !known.complete)
            scan_back(known.at[0], 0);
        // Remember what was learnt for the next look further on.
        less_than_signs learnt;
        learnt.end = position;
        learnt.count = count;
        for (std::size_t k = 0; k < count; ++k)
            learnt.at[k] = found[count - 1 - k];
        learnt.complete = count < 2;
        signs_ = learnt;
        return found;
    }
    std::size_t below = 0;  // the known signs before position
    while (below < known.count && known.at[below] < position)
        ++below;
    if (below == 0 && known.count > 0) {
        scan_back(position, 0);  // nothing known this far back
        return found;
    }
    for (std::size_t k = below; k > 0 && count < 2; --k)
        take(known.at[k - 1]);
    if (count < 2 && !known.complete)
        scan_back(known.at[0], 0);
    return found;
}

void placeholder_text::changed(std::size_t at, std::size_t removed, std::size_t inserted)
{
    for (std::size_t t = 0; t < tokens_.size(); ++t) {
        const std::size_t length = tokens_[t].size();
        // An occurrence that starts this far before the change can overlap it: the next search
        // for the token starts there. Nothing before it has changed.
        const std::size_t hole = at >= length - 1 ? at - (length - 1) : 0;
        if (length > 0 && resume_[t] > hole)
            resume_[t] = hole;
    }

    less_than_signs &known = signs_;
    if (at >= known.end)
        return;
    // The signs before the change, those in the inserted text, and the later ones shifted.
    sign_chain chain;
    for (std::size_t k = 0; k < known.count; ++k)
        if (known.at[k] < at)
            chain.push(known.at[k]);
    for (std::size_t i = at; i < at + inserted; ++i)
        if (text_[i] == less_than)
            chain.push(i);
    for (std::size_t k = 0; k < known.count; ++k)
        if (known.at[k] >= at + removed)
            chain.push(known.at[k] + inserted - removed);
    known.end = at + removed <= known.end ? known.end + inserted - removed : at + inserted;
    known.complete = known.complete && !chain.dropped && chain.count <= 2;
    known.count = std::min<std::size_t>(chain.count, 2);
    for (std::size_t k = 0; k < known.count; ++k)
        known.at[k] = chain.at[chain.count - known.count + k];
    if (known.count == 0 && !known.complete)
        known = less_than_signs{};  // nothing known: an empty prefix, trivially without signs
}

}  // namespace rptlink
