// Puts the listing's column header in front of an item's bulk lines, unless the text already
// shows it; a text that still holds the listing's title loses the lines up to its first page
// break instead.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/export_guard.h"
#include "frame/heap_text.h"
#include "frame/report_lines.h"
#include "report_format.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

// The adjusted text, status character first; the same text when nothing changes.
std::string adjusted_bulk_text(std::string_view text)
{
    if (text.empty())
        return std::string(text);
    const std::size_t form_feed_at = text.find(form_feed);
    if (contains(text, bulk_listing_title)) {
        if (form_feed_at == std::string_view::npos)
            return std::string(text);
        const std::size_t line_end = text.find('\n', form_feed_at);
        if (line_end == std::string_view::npos)
            return std::string(text);
        return std::string(1, text.front()) + std::string(text.substr(line_end + 1));
    }
    const std::string_view before_form_feed = text.substr(0, form_feed_at);
    if (contains(before_form_feed, bulk_column_header))
        return std::string(text);
    return std::string(1, text.front()) + std::string(bulk_column_header) + std::string(text.substr(1));
}

}  // namespace

}  // namespace rptlink

extern "C" RPTLINK_API char *bulks_adjust_initial_header(char **text_address)
{
    if (!text_address || !*text_address)
        return nullptr;
    return rptlink::guarded(*text_address, [&]() -> char * {
        char *text = *text_address;
        std::string adjusted = rptlink::adjusted_bulk_text(text);
        // The text keeps its block, resized to what it now holds.
        char *resized = static_cast<char *>(rptlink::resize_heap_block(text, adjusted.size() + 1));
        if (!resized)
            return text;
        std::memcpy(resized, adjusted.c_str(), adjusted.size() + 1);
        *text_address = resized;
        return resized;
    });
}
