// The detailed bulk listing, walked call by call as a host walks it: without item names (every
// item's bulk lines are taken), with the corpus's item names, and after locating the listing's
// title. Every text gets the column header put in front and is released.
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

void adjust_and_release(char *text)
{
    const char status = text[0];
    char *address = text;  // the text may move: only address is used from here on
    char *adjusted = bulks_adjust_initial_header(&address);
    check(adjusted != nullptr && adjusted == address, "the adjusted text is not where the address points");
    check(adjusted[0] == status, "the status character changed");
    ruxext_free_item_page(adjusted);
}

void walk(const std::string &report, std::size_t size, rl_list item_list, bool locate_first, int start = 0)
{
    int position = start;
    unsigned item_number = 0;
    if (locate_first) {
        char *text = Get_Item_Bulks(report.c_str(), &position, &item_number, 1, item_list);
        check(text != nullptr, "locating the listing fails on a readable report");
        check(position >= 0 && static_cast<std::size_t>(position) <= size, "located position outside the report");
        ruxext_free_item_page(text);
    }
    // A walk ends with the end mark, or when a call makes no progress (as the splitter ends
    // it); the position never goes back, so it ends within one call per byte.
    for (std::size_t calls = 0;; ++calls) {
        check(calls <= size + 1, "the walk does not end");
        const int before = position;
        char *text = Get_Item_Bulks(report.c_str(), &position, &item_number, 0, item_list);
        check(text != nullptr, "the bulk walk fails on a readable report");
        check(position >= before, "the position went back");
        check(static_cast<std::size_t>(position) <= std::max(size, static_cast<std::size_t>(start)),
              "position past the end of the report");
        const bool over = std::strcmp(text, "1") == 0;
        if (over)
            ruxext_free_item_page(text);
        else
            adjust_and_release(text);
        if (over || position == before)
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    silence_messages();
    static const std::string report = scratch_file("report.txt");
    write_bytes(report, as_text(data, size));
    {
        host_list no_names;
        walk(report, size, no_names.get(), false);
    }
    host_list names;
    fill_item_list(names.get());
    walk(report, size, names.get(), false);
    walk(report, size, names.get(), true);
    // From a position no earlier call gave, which the walker takes to lie inside the listing.
    walk(report, size, names.get(), false, static_cast<int>(arbitrary_position(as_text(data, size))));
    // The header adjustment on the input itself, as a text of the host's (up to its first NUL).
    const std::string text(as_text(data, size).substr(0, as_text(data, size).find('\0')));
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    check(copy != nullptr, "out of memory");
    std::memcpy(copy, text.c_str(), text.size() + 1);
    adjust_and_release(copy);
    return 0;
}
