// One block of a navigation document for the host: the lines from the block's start marker line
// through its end marker line, in a heap text the host releases with sphtml_url_free_buffer.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/anchor_names.h"
#include "frame/export_guard.h"
#include "frame/heap_text.h"
#include "frame/line_reader.h"
#include "frame/messages.h"
#include "frame/placeholder.h"
#include "frame/report_lines.h"
#include "navigation_format.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace format = navigation_format;

namespace {

// The result grows from this size in steps of the other.
constexpr std::size_t first_capacity = 61440;
constexpr std::size_t growth_step = 12288;

// The result text in a block of the C run-time's heap, which the host releases.
class extract_text {
public:
    extract_text() : text_(static_cast<char *>(allocate_heap_block(first_capacity))), capacity_(first_capacity)
    {
        if (text_)
            text_[0] = '\0';
    }
    ~extract_text() { std::free(text_); }
    extract_text(const extract_text &) = delete;
    extract_text &operator=(const extract_text &) = delete;

    explicit operator bool() const { return text_ != nullptr; }

    // False when the block cannot grow for the line.
    bool append(std::string_view line)
    {
        if (length_ + line.size() + 1 > capacity_) {
            char *grown = static_cast<char *>(resize_heap_block(text_, length_ + line.size() + growth_step));
            if (!grown)
                return false;
            text_ = grown;
            capacity_ += growth_step;
        }
        std::memcpy(text_ + length_, line.data(), line.size());
        length_ += line.size();
        text_[length_] = '\0';
        return true;
    }

    // The host keeps the text: it gets a block no larger than the text needs.
    char *release()
    {
        if (char *shrunk = static_cast<char *>(resize_heap_block(text_, length_ + 1)))
            text_ = shrunk;
        char *text = text_;
        text_ = nullptr;
        return text;
    }

private:
    char *text_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

std::string block_marker_text(std::string_view marker, std::string_view anchor)
{
    std::string text(marker);
    substitute_placeholder(text, format::topic_mark, anchor);
    return text;
}

char *extract_block(const char *name, const char *document_path)
{
    extract_text text;
    if (!text) {
        m_printf("%s", messages::out_of_memory_extract);
        return nullptr;
    }
    std::string_view wanted = name ? name : "";
    if (wanted.starts_with('#'))
        wanted.remove_prefix(1);
    if (!document_path)
        return nullptr;
    line_reader document = line_reader::open(document_path);
    if (!document)
        return nullptr;
    const std::string anchor = anchor_base(wanted);
    const std::string start_marker = block_marker_text(format::block_start_marker, anchor);
    std::string line;
    for (;;) {
        if (!document.read_line(line, template_line_capacity))
            return nullptr;
        if (contains(line, start_marker))
            break;
    }
    // A marker line that ends the document is the block's first line, with its line end or
    // without.
    text.append(line);
    const std::string end_marker = block_marker_text(format::block_end_marker, anchor);
    while (document.read_line(line, template_line_capacity)) {
        if (!text.append(line)) {
            m_printf("%s", messages::out_of_memory_extract);
            return nullptr;
        }
        if (contains(line, end_marker))
            break;
    }
    return text.release();
}

}  // namespace

}  // namespace rptlink

extern "C" RPTLINK_API char *sphtml_extract_URL(const char *name, const char *document_path)
{
    return rptlink::guarded(static_cast<char *>(nullptr), rptlink::messages::out_of_memory_extract,
                            [&] { return rptlink::extract_block(name, document_path); });
}

extern "C" RPTLINK_API void sphtml_url_free_buffer(char *text) { std::free(text); }
