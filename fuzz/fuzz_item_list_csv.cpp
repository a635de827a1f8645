// The command-line host's item list file: a bad file gives the reader's one-line reason,
// anything else it reads becomes a host list the library's look-ups use.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz_support.h"
#include "item_list_csv.h"
#include "rptlink/rptlink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    using namespace rptlink::fuzz;
    silence_messages();
    static const std::string path = scratch_file("items.csv");
    write_bytes(path, as_text(data, size));
    try {
        const auto items = rptlink::cli::read_item_list_csv(path);
        host_list list;
        for (const auto &[number, name] : items)
            list2_append(list.get(), name.c_str(), number);
        check(list.length() == static_cast<int>(items.size()), "the host list lost items");
        // The first items are looked up by number (each look-up walks the list).
        for (std::size_t i = 0; i < items.size() && i < 16; ++i) {
            char found[512];
            const int number = items[i].first;
            get_item_name(list.get(), number, found);
            // The name of the first row with the number, as a C string, cut at 511 characters.
            std::size_t first = 0;
            while (items[first].first != number)
                ++first;
            const std::string expected = std::string(items[first].second.c_str()).substr(0, 511);
            check(expected == found, "the name found is not that of the first row with the number");
        }
    } catch (const std::runtime_error &error) {
        check(error.what()[0] != '\0', "a bad item list without a reason");
    }
    return 0;
}
