// The buffers a project report scanner has before it reads a line: the text it collects, then
// its line buffers. Memory that runs out for one fails with that buffer's own message.
#ifndef RPTLINK_PROJECT_PAGES_SCAN_BUFFERS_H
#define RPTLINK_PROJECT_PAGES_SCAN_BUFFERS_H

#include <cstddef>
#include <span>
#include <string>

#include "frame/export_guard.h"
#include "frame/line_reader.h"
#include "frame/messages.h"

namespace rptlink {

inline void reserve_scan_buffers(std::string &text, std::size_t text_capacity, std::span<std::string> lines)
{
    step_with_message(messages::out_of_memory_text, [&] { text.reserve(text_capacity); });
    step_with_message(messages::out_of_memory_line, [&] {
        for (std::string &line : lines)
            line.reserve(scanner_line_capacity);
    });
}

}  // namespace rptlink

#endif
