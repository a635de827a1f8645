// The project report's scanners, walked call by call over a report as a host and the splitter
// walk it: the design data pages by path and position (from a clear area bulk mode, with the
// mode left set by an earlier report, and from a position made from the input), the component
// blocks on one open stream, and the component number of every line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/line_reader.h"
#include "fuzz_support.h"
#include "project_pages/component_blocks.h"
#include "rptlink/rptlink.h"

namespace {

using namespace rptlink::fuzz;

void walk_design_data(const std::string &report, std::size_t size, bool area_bulk_mode, int start = 0)
{
    reset_library_state(false, area_bulk_mode);
    int position = start;
    int kind = 0;
    // Every call that hands out a page moves the position on, so a walk ends within one call
    // per byte of the report.
    for (std::size_t calls = 0;; ++calls) {
        check(calls <= size + 1, "the walk does not end");
        const int before = position;
        char component_text[RPTLINK_DIRECT_TEXT_SIZE];
        std::memset(component_text, 'x', sizeof component_text);
        unsigned item_number = 99;
        char *text = RUVGetNextItemPageAndComp(report.c_str(), &position, component_text, &item_number, &kind);
        check(position >= before && static_cast<std::size_t>(position) <= std::max(size, static_cast<std::size_t>(start)),
              "position outside the report");
        if (!text)
            return;  // the report ended within the three lines after a page line
        const void *end = std::memchr(component_text, '\0', sizeof component_text);
        check(end != nullptr && std::strlen(component_text) <= 138, "component text longer than an item line's");
        check(kind >= 0 && kind <= 4, "a page kind out of range");
        const bool over = std::strcmp(text, "1") == 0;
        check(!over || item_number == 0, "the end mark with an item number");
        check(over || position > before, "a page was handed out but the position did not move");
        check(std::strlen(text) >= 1, "a page text without its status character");
        ruxext_free_item_page(text);
        if (over)
            return;
    }
}

void walk_component_blocks(const std::string &report, std::size_t size)
{
    rptlink::line_reader reader = rptlink::line_reader::open(report);
    check(static_cast<bool>(reader), "cannot open the report");
    for (std::size_t calls = 0;; ++calls) {
        check(calls <= size + 1, "the walk does not end");
        const rptlink::file_offset before = reader.tell();
        rptlink::component_block_scan scan;
        const rptlink::component_block_outcome outcome = rptlink::scan_next_component_block(reader, scan);
        check(scan.block_text.size() >= 1 && scan.block_text[0] == '1', "a block text without its status character");
        if (outcome == rptlink::component_block_outcome::no_more_blocks) {
            check(reader.tell() == before, "no block, but the reader moved");
            check(scan.block_text == "1" && scan.component_text.empty(), "no block, but a text");
            return;
        }
        check(reader.tell() > before && static_cast<std::size_t>(reader.tell()) <= size,
              "a block, but the reader did not move on inside the report");
        check(scan.component_text.size() <= 14, "totals longer than their columns");
    }
}

void component_numbers(std::string_view input)
{
    input = input.substr(0, input.find('\0'));
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::string line(input.substr(0, end));
        char component[5] = "kept";
        const int found = get_comp_num(line.c_str(), component);
        check(found == (line.size() >= 48 ? 1 : 0), "the length rule of the component number");
        check(std::memchr(component, '\0', sizeof component) != nullptr, "component number not terminated");
        check(found || std::strcmp(component, "kept") == 0, "component changed on a short line");
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    silence_messages();
    static const std::string report = scratch_file("report.txt");
    write_bytes(report, as_text(data, size));
    walk_design_data(report, size, false);
    walk_design_data(report, size, true);
    // From a position no earlier call gave: inside a line, at the end or past it.
    walk_design_data(report, size, false, static_cast<int>(arbitrary_position(as_text(data, size))));
    walk_component_blocks(report, size);
    component_numbers(as_text(data, size));
    reset_library_state();
    return 0;
}
