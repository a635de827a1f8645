// A template saved by an editor such as Notepad starts with the UTF-8 byte order mark. It is no
// part of the template's text: written after a document's marker line it would stand before
// the doctype, where it makes a browser read the page in quirks mode.
#ifndef RPTLINK_FRAME_BYTE_ORDER_MARK_H
#define RPTLINK_FRAME_BYTE_ORDER_MARK_H

#include <cstddef>
#include <string>
#include <string_view>

namespace rptlink {

inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// The template's first line without the mark it may start with.
inline void drop_byte_order_mark(std::string &first_line)
{
    if (std::string_view(first_line).starts_with(utf8_byte_order_mark))
        first_line.erase(0, utf8_byte_order_mark.size());
}

// A line source (read_line(line, capacity), at_end()) whose first line comes without the mark.
template <typename LineSource>
class without_byte_order_mark {
public:
    explicit without_byte_order_mark(LineSource &source) : source_(source) {}
    bool read_line(std::string &line, std::size_t capacity)
    {
        if (!source_.read_line(line, capacity))
            return false;
        if (first_)
            drop_byte_order_mark(line);
        first_ = false;
        return true;
    }
    bool at_end() const { return source_.at_end(); }

private:
    LineSource &source_;
    bool first_ = true;
};

}  // namespace rptlink

#endif
