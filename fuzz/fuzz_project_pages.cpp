// The project report splitter with its template (page_split_harness.h): pages "CP000001.htm",
// each beginning with the project document's marker line.
#include <cstddef>
#include <cstdint>

#include "page_split_harness.h"
#include "rptlink/rptlink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    rptlink::fuzz::run_page_split({RUV_create_indiv_files, "CP", "<! RUV FILE>"}, data, size);
    return 0;
}
