/*
 * Checks how the library reads and writes a FILE that belongs to the host, whose C run-time may
 * differ from its own. host_runtime picks the run-time, from the RPTLINK_HOST_CRT variable or from
 * the DLL the executable imports, and the stream reader and the exports that take a stream work
 * through it. The first two tests are not bound to a platform; the others need Windows, where one
 * process can hold several C run-times.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "document_fixtures.h"
#include "frame/line_reader.h"
#include "item_document/item_document_state.h"
#include "item_document/host_streams.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using namespace rptlink::testing;
using rptlink::c_runtime_of_import;
using rptlink::host_runtime;

// Names are matched without regard to case and come back in lower case. The stdio API set stands
// for ucrtbase.dll.
TEST(HostStreams, TheCRunTimeIsToldByTheImportedDllsName)
{
    const std::vector<std::pair<std::string, std::string>> runtimes{
        {"api-ms-win-crt-stdio-l1-1-0.dll", "ucrtbase.dll"},
        {"API-MS-WIN-CRT-STDIO-L1-1-0.DLL", "ucrtbase.dll"},
        {"ucrtbase.dll", "ucrtbase.dll"},
        {"msvcrt.dll", "msvcrt.dll"},
        {"MSVCR120.dll", "msvcr120.dll"},
        {"msvcr90d.dll", "msvcr90d.dll"},
    };
    for (const auto &[dll, runtime] : runtimes)
        EXPECT_EQ(c_runtime_of_import(dll), runtime) << dll;
    // Near misses give no run-time: another API set, the C++ library, or an msvcr name without a
    // version number.
    for (const char *other : {"KERNEL32.dll", "api-ms-win-crt-heap-l1-1-0.dll", "msvcp140.dll", "msvcr.dll",
                              "msvcrxx.dll", "vcruntime140.dll"})
        EXPECT_FALSE(c_runtime_of_import(other)) << other;
}

// Reading a host's stream gives the pieces the library's own reader gives for the same bytes.
TEST(HostStreams, AHostsStreamReadsLikeTheLibrarysOwnFiles)
{
    scratch_directory scratch;
    const std::string path = scratch.file("lines.txt");
    const host_runtime runtime = host_runtime::of_host();
    ASSERT_TRUE(runtime.usable());
    // The samples put carriage returns, a NUL or a missing last line end where a piece may be cut.
    // "abcdef" with its CRLF is eight bytes, so capacities 8 and 9 fall at or beside its end. The
    // NUL sample states its length, 9, because a C string would stop after "ab".
    for (const std::string &bytes : {std::string("abcdef\r\nxyz\r\n"), std::string("abcdefg\r\n\r\r\n"),
                                    std::string("abcdef\r"), std::string("ab\0cd\r\nef", 9),
                                    std::string("a\rb\r\n1234567890123\n")}) {
        write_file(path, bytes, line_ends::lf);
        for (std::size_t capacity : {2u, 8u, 9u, 512u}) {
            rptlink::line_reader own = rptlink::line_reader::open(path);
            // Binary mode keeps the run-time from translating line ends, so both readers start
            // from the same bytes.
            std::FILE *stream = std::fopen(path.c_str(), "rb");
            ASSERT_TRUE(stream);
            rptlink::host_stream_reader host(runtime, stream);
            std::string expected, got;
            for (;;) {
                // The readers go in step, and the call that finds nothing more is compared too, so
                // neither may give an extra piece.
                const bool more = own.read_line(expected, capacity);
                ASSERT_EQ(host.read_line(got, capacity), more) << capacity;
                if (!more)
                    break;
                EXPECT_EQ(got, expected) << capacity;
                EXPECT_EQ(host.at_end(), own.at_end()) << capacity;
            }
            EXPECT_TRUE(host.at_end());
            std::fclose(stream);
        }
    }
}

#if defined(_WIN32)

// The test program is built with the mingw run-time, whose DLL its executable imports.
TEST(HostStreams, TheHostsRunTimeIsTheOneItsExecutableImports)
{
    // A value set outside the test would decide the run-time in place of the imports.
    const scoped_environment_variable unset("RPTLINK_HOST_CRT", nullptr);
    const host_runtime runtime = host_runtime::of_host();
    EXPECT_TRUE(runtime.usable());
    EXPECT_EQ(runtime.name(), "msvcrt.dll");
}

// The functions of the Universal C run-time's own DLL, as a host built against it calls them.
struct universal_runtime {
    HMODULE module = LoadLibraryA("ucrtbase.dll");
    std::FILE *(*open)(const char *, const char *) = nullptr;
    int (*close)(std::FILE *) = nullptr;
    universal_runtime()
    {
        // Going through void (*)() is the generic function type that GCC accepts in such casts
        // without a warning.
        open = reinterpret_cast<decltype(open)>(reinterpret_cast<void (*)()>(GetProcAddress(module, "fopen")));
        close = reinterpret_cast<decltype(close)>(reinterpret_cast<void (*)()>(GetProcAddress(module, "fclose")));
    }
    ~universal_runtime() { FreeLibrary(module); }
};

TEST(HostStreams, StreamsOfTheUniversalCRunTimeAreReadAndWrittenWithItsOwnFunctions)
{
    // Declared first and so destroyed last: the DLL stays loaded until the streams below are
    // closed.
    universal_runtime ucrt;
    ASSERT_TRUE(ucrt.module && ucrt.open && ucrt.close);
    const scoped_environment_variable named("RPTLINK_HOST_CRT", "ucrtbase.dll");
    EXPECT_EQ(host_runtime::of_host().name(), "ucrtbase.dll");
    *rptlink::item_html_templates = {};
    scratch_directory scratch;

    const std::string template_path = scratch.file("template.htm");
    write_file(template_path, document::page_template);
    std::FILE *page_template = ucrt.open(template_path.c_str(), "r");
    ASSERT_TRUE(page_template);
    // A FILE has meaning only to the run-time that made it, so the library must read this one with
    // ucrtbase.dll's functions.
    ruxhtml_get_templates(page_template);
    ucrt.close(page_template);
    EXPECT_EQ(rptlink::item_html_templates->dest_page, "<a name=\"_DEST_PAGE_\"></a>\n");
    EXPECT_EQ(rptlink::item_html_templates->links_end, "</table>_LINKS_TABLE_END_\n");

    const std::string report = scratch.file("report.txt");
    write_file(report, lines({"\f", document::page_header, "", document::number_line(47, 7), "",
                              equipment_title, "  BODY", "\f", bulk_listing_title_line(),
                              bulk_listing_line("007   1", "PIPE")}));
    host_list items{{"E007 PUMP", 7}};
    const std::string body_path = scratch.file("body.txt");
    // Text mode turns each \n into \r\n, which is why the checks on the body expect CRLF.
    std::FILE *body = ucrt.open(body_path.c_str(), "w");
    ASSERT_TRUE(body);
    char links[4096] = "";
    int pages = 1, bulks = 1;
    // The anchor line comes from the argument, not from the loaded template: the body must begin
    // with this line, its tag replaced by ITEM7.
    EXPECT_EQ(RUX_Create_HTML_ItemPage(report.c_str(), links, body, &pages, "<p id=\"_DEST_PAGE_\">\n", items), 1);
    EXPECT_EQ(RUX_Create_HTML_Bulks(report.c_str(), body, &bulks, "<p id=\"_DEST_BULK_\">\n", items), 1);
    ucrt.close(body);
    const std::string written = read_file(body_path);
    EXPECT_EQ(written.find("<p id=\"ITEM7\">\r\n\f\r\n\r\n"), 0u) << written;
    EXPECT_NE(written.find("<p id=\"BULK7\">\r\n" + bulk_listing_line("007   1", "PIPE") + "\r\n"), std::string::npos);
    // This export does not fill _LEAF1_ and _ITEM_NUM_, so the row keeps them as plain text.
    EXPECT_NE(std::string(links).find("<td>_LEAF1_ _ITEM_NUM_</td>"), std::string::npos);
}

TEST(HostStreams, ARunTimeThatCannotBeLoadedLeavesTheStreamAlone)
{
    const scoped_environment_variable named("RPTLINK_HOST_CRT", "no-such-runtime.dll");
    EXPECT_FALSE(host_runtime::of_host().usable());
    scratch_directory scratch;
    const std::string path = scratch.file("template.htm");
    write_file(path, document::page_template);
    *rptlink::item_html_templates = {};
    std::FILE *stream = std::fopen(path.c_str(), "r");
    // Without a usable run-time the call returns 0 and reads nothing: the stream still stands at 0
    // and the templates stay empty.
    EXPECT_EQ(ruxhtml_get_templates(stream), 0);
    EXPECT_EQ(std::ftell(stream), 0);
    std::fclose(stream);
    EXPECT_EQ(rptlink::item_html_templates->dest_page, "");
}

#endif

}  // namespace
