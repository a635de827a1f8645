// What a written document is, told by the marker on its first line. Only the first line is
// read, with the 512-byte line buffer: a marker further down, or past its first 511
// characters, is not seen.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "export_guard.h"
#include "line_reader.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

struct marker {
    std::string_view text;
    int kind;
};

// Tested in this order; the first marker found decides.
constexpr std::array<marker, 4> document_markers{{
    {"<! RUV FILE>", RPTLINK_DOCUMENT_PROJECT_REPORT},
    {"<! RUX FILE>", RPTLINK_DOCUMENT_ITEM_REPORT},
    {"<! VOT ONE FILE>", RPTLINK_DOCUMENT_VOT_ONE_FILE},
    {"<! VOT MANY FILE>", RPTLINK_DOCUMENT_VOT_MANY_FILES},
}};

std::optional<std::string> first_line(const char *path)
{
    if (!path)
        return std::nullopt;
    line_reader reader = line_reader::open(path);
    std::string line;
    if (!reader || !reader.read_line(line, template_line_capacity))
        return std::nullopt;
    return line;
}

int document_kind(const char *path)
{
    std::optional<std::string> line = first_line(path);
    if (!line)
        return RPTLINK_DOCUMENT_UNREADABLE;
    for (const marker &m : document_markers)
        if (line->find(m.text) != std::string::npos)
            return m.kind;
    return RPTLINK_DOCUMENT_UNKNOWN;
}

}  // namespace

}  // namespace rptlink

extern "C" RPTLINK_API int is_ruv_file(const char *path)
{
    return rptlink::guarded(0, [&] {
        std::optional<std::string> line = rptlink::first_line(path);
        return line && line->find(rptlink::document_markers[0].text) != std::string::npos ? 1 : 0;
    });
}

extern "C" RPTLINK_API int get_qor_report_file_type(const char *path)
{
    return rptlink::guarded(static_cast<int>(RPTLINK_DOCUMENT_UNREADABLE), [&] { return rptlink::document_kind(path); });
}
