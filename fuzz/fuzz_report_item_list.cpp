// The command-line host's item list taken from a report's own lines: whatever the text, every
// item has a number above 0 that no other item has, and a name without blanks around it.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz_support.h"
#include "report_item_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    using namespace rptlink::fuzz;
    silence_messages();
    static const std::string path = scratch_file("report.txt");
    write_bytes(path, as_text(data, size));
    std::set<int> numbers;
    for (const auto &[number, name] : rptlink::cli::read_report_item_list(path)) {
        check(number > 0, "an item without a number");
        check(numbers.insert(number).second, "an item number twice");
        check(!name.empty() && name.front() != ' ' && name.back() != ' ', "a name empty or with blanks around it");
    }
    return 0;
}
