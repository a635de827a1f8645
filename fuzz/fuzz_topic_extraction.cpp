// Blocks taken out of any document: by the names its start marker lines give, by names that
// only begin them, and by a few fixed names. A block comes out from its start marker line, no
// longer than the document, or not at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rptlink/rptlink.h"

namespace {

using namespace rptlink::fuzz;

void take(const std::string &name, const std::string &document, std::size_t size)
{
    char *block = sphtml_extract_URL(name.c_str(), document.c_str());
    if (!block)
        return;
    const std::string_view text(block);
    check(text.size() <= size, "a block longer than its document");
    check(text.find("<!START \"") != std::string_view::npos, "a block without its start marker");
    sphtml_url_free_buffer(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    silence_messages();
    static const std::string document = scratch_file("document.htm");
    const std::string_view text = as_text(data, size);
    write_bytes(document, text);

    std::vector<std::string> names = {"", "#", "Introduction", "#Project Information", "##A#B", "_BK_"};
    const std::string_view marker = "<!START \"";
    for (std::size_t at = text.find(marker); at != std::string_view::npos && names.size() < 40;
         at = text.find(marker, at + 1)) {
        const std::size_t from = at + marker.size();
        const std::size_t close = text.find('"', from);
        if (close == std::string_view::npos)
            break;
        const std::string name(text.substr(from, close - from));
        names.push_back(name);
        names.push_back("#" + name);
        if (!name.empty())
            names.push_back(name.substr(0, name.size() / 2));
    }
    for (const std::string &name : names)
        take(name, document, size);
    check(sphtml_extract_URL("x", scratch_file("missing.htm").c_str()) == nullptr, "a block of a missing document");
    sphtml_url_free_buffer(nullptr);
    return 0;
}
