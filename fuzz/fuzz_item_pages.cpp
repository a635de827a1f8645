// The item report splitter with its template (page_split_harness.h): pages "IT000001.htm", no
// marker line.
#include <cstddef>
#include <cstdint>

#include "page_split_harness.h"
#include "rptlink/rptlink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    rptlink::fuzz::run_page_split({RUX_Create_indiv_files, "IT", ""}, data, size);
    return 0;
}
