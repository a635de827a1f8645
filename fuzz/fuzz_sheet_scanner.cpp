// The item report's page scanner, walked call by call over a report as a host walks it: from
// the start in reading mode, after locating the first sheet, and with the area bulk flag left
// set by an earlier report. Every page text is cut at its summary block and released.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "rptlink/rptlink.h"

namespace {

using namespace rptlink::fuzz;

void check_direct_text(const char (&direct_text)[512])
{
    check(std::memchr(direct_text, '\0', sizeof direct_text) != nullptr, "direct text not terminated in its 512 bytes");
}

void check_page_text(char *text)
{
    const std::size_t length = std::strlen(text);
    check(length >= 1, "a page text without its status character");
    // The summary block is cut off in place; it lies inside the text.
    if (char *summary = rux_seperate_item_maxi(text)) {
        check(summary > text && summary <= text + length, "summary block outside the page text");
        check(std::strlen(text) < length && std::strlen(summary) < length, "summary cut leaves the text as it was");
    }
}

void walk(const std::string &report, std::size_t size, bool locate_first, bool area_bulk_flag, int start = 0)
{
    reset_library_state(area_bulk_flag);
    char direct_text[512];
    int position = start;
    unsigned item_number = 99;
    int sheet_kind = 0;
    if (locate_first) {
        std::memset(direct_text, 'x', sizeof direct_text - 1);
        direct_text[sizeof direct_text - 1] = '\0';
        char *text = Get_ItemPage_and_Direct_many(report.c_str(), direct_text, &position, &item_number, 1, &sheet_kind);
        check(text != nullptr, "locating the first sheet fails on a readable report");
        check(position >= 0 && static_cast<std::size_t>(position) <= size, "located position outside the report");
        ruxext_free_item_page(text);
        check_direct_text(direct_text);
    }
    // Every call that hands out a page moves the position on, so a walk ends within one call
    // per byte of the report.
    for (std::size_t calls = 0;; ++calls) {
        check(calls <= size + 1, "the walk does not end");
        const int before = position;
        char *text =
            Get_ItemPage_and_Direct_many(report.c_str(), direct_text, &position, &item_number, 0, &sheet_kind);
        check(text != nullptr, "the scanner fails on a readable report");
        check_direct_text(direct_text);
        check(sheet_kind >= 0 && sheet_kind <= 4, "a sheet kind out of range");
        const bool over = std::strcmp(text, "1") == 0;
        if (!over) {
            check(position > before, "a page was handed out but the position did not move");
            check(static_cast<std::size_t>(position) <= std::max(size, static_cast<std::size_t>(before)),
                  "position past the end of the report");
            check_page_text(text);
        }
        ruxext_free_item_page(text);
        if (over)
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    silence_messages();
    static const std::string report = scratch_file("report.txt");
    write_bytes(report, as_text(data, size));
    walk(report, size, false, false);
    walk(report, size, true, false);
    walk(report, size, false, true);
    // From a position no earlier call gave: inside a line, at the end or past it.
    walk(report, size, false, false, static_cast<int>(arbitrary_position(as_text(data, size))));
    // The summary cut on the input itself, as a text of the host's (up to its first NUL).
    const std::string text(as_text(data, size).substr(0, as_text(data, size).find('\0')));
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    check(copy != nullptr, "out of memory");
    std::memcpy(copy, text.c_str(), text.size() + 1);
    if (!text.empty())
        check_page_text(copy);
    ruxext_free_item_page(copy);
    return 0;
}
