// What a document is, told by its first line, and what sheet a report line opens: the kind
// of a written document and the project document test read the file; the sheet kind is asked
// of every line of the input, as read (line end included) and trimmed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "item_extraction/sheet_kind.h"
#include "rptlink/rptlink.h"

namespace {

using namespace rptlink::fuzz;

void check_sheet_kind(std::string_view line)
{
    const int kind = rptlink::get_data_sheet_kind(line);
    check(kind >= 0 && kind <= 4, "a sheet kind out of range");
}

std::string_view without_trailing_blanks(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    silence_messages();
    static const std::string document = scratch_file("document.htm");
    static const bool missing_checked = [] {
        const std::string missing = scratch_file("no such document.htm");
        check(get_qor_report_file_type(missing.c_str()) == -1, "a missing document has a kind");
        check(is_ruv_file(missing.c_str()) == 0, "a missing document is a project document");
        check(get_qor_report_file_type(nullptr) == -1 && is_ruv_file(nullptr) == 0, "a null path has a kind");
        return true;
    }();
    (void)missing_checked;

    const std::string_view input = as_text(data, size);
    write_bytes(document, input);
    const int kind = get_qor_report_file_type(document.c_str());
    check(kind == -1 || kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 9, "a document kind out of range");
    check((kind == -1) == input.empty(), "an empty document has a kind, or a document with text has none");
    check(is_ruv_file(document.c_str()) == (kind == 2 ? 1 : 0), "the project document test disagrees with its kind");

    for (std::size_t start = 0; start < input.size();) {
        std::size_t end = input.find('\n', start);
        end = end == std::string_view::npos ? input.size() : end + 1;
        const std::string_view line = input.substr(start, end - start);
        check_sheet_kind(line);
        check_sheet_kind(without_trailing_blanks(line));
        start = end;
    }
    check_sheet_kind(input);
    return 0;
}
