#include "line_reader.h"

#include <cstring>

#include "platform.h"

namespace rptlink {

bool line_reader::read_line(std::string &line, std::size_t capacity)
{
    line.clear();
    if (!file_ || lost_place_ || capacity < 2)
        return false;
    // The stream's own line read does the scanning. The buffer holds line ends before each read
    // (only the bytes a read wrote are put back after it), so that the last NUL in it is the one
    // that ends the piece, whatever NUL bytes the piece holds: what lies before it was read.
    if (buffer_.size() != capacity)
        buffer_.assign(capacity, '\n');
    char *const bytes = buffer_.data();
    if (!std::fgets(bytes, static_cast<int>(capacity), file_)) {
        buffer_.assign(capacity, '\n');  // a failed read may have left anything in it
        return false;
    }
    std::size_t length = 0;
    for (const void *nul = std::memchr(bytes, '\0', capacity); nul;
         nul = std::memchr(bytes + length + 1, '\0', capacity - length - 1))
        length = static_cast<std::size_t>(static_cast<const char *>(nul) - bytes);
    line.assign(bytes, length);
    std::memset(bytes, '\n', length + 1);
    if (line.empty())
        return false;
    // "\r\n" is one line end: a piece that ends in "\r" takes the "\n" that follows it.
    if (line.ends_with("\r\n")) {
        line.erase(line.size() - 2, 1);
    } else if (line.back() == '\r') {
        const int next = read_character(file_);
        if (next == '\n')
            line.back() = '\n';
        else if (next != EOF)
            std::ungetc(next, file_);
    }
    if (std::size_t nul = line.find('\0'); nul != std::string::npos)
        line.resize(nul);
    return true;
}

}  // namespace rptlink
