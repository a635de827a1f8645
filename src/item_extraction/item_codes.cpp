#include "item_codes.h"

#include <array>
#include <cstring>

#include "frame/export_guard.h"
#include "frame/heap_text.h"
#include "frame/report_lines.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

struct name_prefix {
    std::string_view prefix;
    std::string_view code;
};

// Tested in order; a longer prefix stands before a shorter one that it begins with.
constexpr std::array<name_prefix, 11> prefix_codes{{
    {"SD", "SD"},
    {"BLDG", "BLD"},
    {"BPT", "PNT"},
    {"BP", "PIP"},
    {"BC", "CIV"},
    {"BST", "STL"},
    {"BIN", "INL"},
    {"BI", "INS"},
    {"BE", "ELC"},
    {"LIB", "LIB"},
    {"PRUV", "RUV"},
}};

}  // namespace

std::string item_code(std::string_view item_name)
{
    if (item_name.empty())
        return {};
    // Equipment and demolition items carry their code in the three characters after the first.
    if (item_name.front() == 'D' || item_name.front() == 'E')
        return std::string(item_name.substr(1, 3));
    if (item_name.front() == 'C')
        return "C";
    for (const name_prefix &entry : prefix_codes)
        if (item_name.starts_with(entry.prefix))
            return std::string(entry.code);
    return {};
}

bool is_item_bulk(std::string_view item_name, std::string_view bulk_code)
{
    std::string code = item_code(item_name);
    if (bulk_code.starts_with(code))
        return true;
    return code == "C" && read_number(bulk_code) != 0;
}

}  // namespace rptlink

extern "C" RPTLINK_API int is_valid_item_bulk(const char *item_name, const char *bulk_code)
{
    return rptlink::guarded(0, [&] {
        return rptlink::is_item_bulk(item_name ? item_name : "", bulk_code ? bulk_code : "") ? 1 : 0;
    });
}

extern "C" RPTLINK_API void get_ruv_code(const char *item_name, char *code)
{
    if (!code)
        return;
    code[0] = '\0';
    rptlink::guarded_void([&] {
        // At most three characters: the caller's buffer holds four bytes.
        rptlink::copy_to_caller_buffer(code, RPTLINK_CODE_SIZE, rptlink::item_code(item_name ? item_name : ""));
    });
}
