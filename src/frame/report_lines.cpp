#include "report_lines.h"

#include <climits>
#include <cstring>

#include "siblings.h"

namespace rptlink {

namespace {

bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Runs one of the utility library's in-place trimmers over a string.
template <typename Trimmer>
void trim_with(std::string &text, Trimmer trimmer)
{
    trimmer(text.data());
    text.resize(std::strlen(text.c_str()));
}

}  // namespace

void trim_trailing_blanks(std::string &line)
{
    // The trimmer shortens the line by its trailing blanks and line end: its new end is the first
    // NUL byte at or after the last character that is neither blank nor a control character.
    std::size_t kept = line.size();
    while (kept > 0 && static_cast<unsigned char>(line[kept - 1]) <= ' ')
        --kept;
    str_del_blanks_trailing(line.data());
    line.resize(kept + std::strlen(line.c_str() + kept));
}

void trim_blanks(std::string &text) { trim_with(text, str_del_blanks); }

std::string trimmed_blanks(std::string_view text)
{
    std::string copy(text);
    trim_blanks(copy);
    return copy;
}

void trim_collected_line(std::string &line)
{
    trim_trailing_blanks(line);
    if (line.empty())
        line.push_back(' ');
}

int read_number(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && is_white_space(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value < INT_MIN ? INT_MIN : value);
}

}  // namespace rptlink
