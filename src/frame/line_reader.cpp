#include "line_reader.h"

#include "platform.h"

namespace rptlink {

bool line_reader::read_line(std::string &line, std::size_t capacity)
{
    line.clear();
    if (!file_ || lost_place_ || capacity < 2)
        return false;
    const std::size_t limit = capacity - 1;
    while (line.size() < limit) {
        int c = read_character(file_);
        if (c == EOF)
            break;
        if (c == '\r') {
            int next = read_character(file_);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file_);
        }
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    if (line.empty())
        return false;
    if (std::size_t nul = line.find('\0'); nul != std::string::npos)
        line.resize(nul);
    return true;
}

}  // namespace rptlink
