// A text wrapped into a minimal stand-alone page: the head, the text inside a preformatted
// block, and the closing tags. The page carries no kind marker. It replaces a page at its path
// whole, or leaves it as it was.
#include <string_view>

#include "export_guard.h"
#include "files.h"
#include "own_files.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

constexpr std::string_view plain_page_head =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n"
    "<HTML>\n"
    "<HEAD>\n"
    "   <TITLE></TITLE>\n"
    "   <META NAME=\"Author\" CONTENT=\"\">\n"
    "   <META NAME=\"GENERATOR\" CONTENT=\"Mozilla/3.01Gold (WinNT; I) [Netscape]\">\n"
    "</HEAD>\n"
    "<BODY><PRE>";
constexpr std::string_view plain_page_tail = "</PRE></BODY></HTML>";

int write_plain_page(const char *text, const char *path)
{
    if (!path)
        return 0;
    whole_file whole = whole_file::create(path);
    if (!whole)
        return 0;
    output_file &page = whole.file();
    page.write(plain_page_head);
    page.write("\n");
    page.write(text ? std::string_view(text) : std::string_view());
    page.write("\n");
    page.write(plain_page_tail);
    page.write("\n");
    // A page that did not reach the disk whole is reported as not written.
    return whole.complete() ? 1 : 0;
}

}  // namespace

}  // namespace rptlink

extern "C" RPTLINK_API int ruv_extract_create_htm_file(const char *text, const char *path)
{
    return rptlink::guarded(0, [&] { return rptlink::write_plain_page(text, path); });
}
