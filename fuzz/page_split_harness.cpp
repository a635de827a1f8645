/*
 * Runs one page splitter over a fuzz input and checks what it leaves in the output directory. The
 * input becomes a template and a report, the directory is rebuilt with two pages already in it,
 * and the splitter fills three host lists from a fourth that holds the item names. check_output
 * then compares the lists with each other and with the files. The target supplies the splitter,
 * the prefix of the page names and, if it has one, the marker line that pages begin with.
 */
#include "page_split_harness.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_support.h"

namespace rptlink::fuzz {

namespace {

// Stands in as the template when the input has no NUL byte and is therefore all report.
constexpr std::string_view full_template =
    "<html><head><title>_ITEM_NAME_ (item _ITEM_NUM_)</title></head><body>\n"
    "<p>written _TIME_</p>\n"
    "<p><a href=\"#_TARGET_PAGE_\">_ITEM_PAGE_LINK_</a></p>\n"
    "<p><a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a></p>\n"
    "<p><a href=\"#_TARGET_BULK_\">_BULK_LINK_</a></p>\n"
    "<a id=\"_DEST_PAGE_\"></a><!-- _ITEM_PAGE_ --><pre>\n"
    "</pre>\n"
    "<a id=\"_DEST_MAXI_\"></a><!-- _ITEM_MAXI_ --><pre>\n"
    "</pre>\n"
    "<a id=\"_DEST_BULK_\"></a><!-- _ITEM_BULK_ --><pre>\n"
    "</pre>\n"
    "</body></html>\n";

struct earlier_page {
    std::string name;
    std::string text;
};

// Numbers 1 and 3 are occupied and 2 is free, so the splitter meets taken names with a gap between
// them.
std::vector<earlier_page> earlier_pages(std::string_view prefix)
{
    const std::string p(prefix);
    return {{p + "000001.htm", "<html><body>a page of an earlier run</body></html>\n"},
            {p + "000003.htm", "<html><body>another page of an earlier run</body></html>\n"}};
}

std::filesystem::path fresh_output_directory(const std::vector<earlier_page> &earlier)
{
    const std::filesystem::path directory = scratch_directory() / "pages";
    std::error_code error;
    std::filesystem::remove_all(directory, error);
    // create_directory is true only for a new directory, so one that remove_all could not clear
    // fails here instead of passing old pages on to this run.
    check(std::filesystem::create_directory(directory, error), "cannot make the output directory");
    for (const earlier_page &page : earlier)
        write_bytes((directory / page.name).string(), page.text);
    return directory;
}

void check_output(const page_split_target &target, const std::vector<earlier_page> &earlier,
                  const std::filesystem::path &directory, int result, rl_list item_numbers,
                  rl_list page_names, rl_list direct_texts)
{
    // A deleted page is caught as well, since it reads back as an empty string.
    for (const earlier_page &page : earlier)
        check(read_bytes((directory / page.name).string()) == page.text, "an earlier page was changed");
    // One direct text per item, and no part file or page of the call's own left, whether or not
    // the split went through.
    check(list2_length(direct_texts) == list2_length(item_numbers), "direct texts and items differ in number");
    check(!own_files_left(directory), "a part file or a page of the call's own was left behind");
    // Page names and page files are checked only after a result of 1; the checks above apply to 0
    // too.
    if (result != 1)
        return;
    const int count = list2_length(item_numbers);
    check(list2_length(page_names) == count, "page names and items differ in number");
    for (int i = 0; i < count; ++i) {
        const char *name = list2_get_item(page_names, i, nullptr);
        check(name != nullptr, "a page without its name");
        for (const earlier_page &page : earlier)
            check(page.name != name, "a page name of an earlier page");
        const std::filesystem::path page = directory / name;
        check(std::filesystem::is_regular_file(page), "a listed page was not written");
        // rfind with position 0 can match only at the very start, so this is a prefix test. A
        // target with an empty marker line skips it.
        if (!target.marker_line.empty())
            check(read_bytes(page.string()).rfind(std::string(target.marker_line), 0) == 0,
                  "a page without its marker line");
    }
}

}  // namespace

// The state reset, the input files and the fresh directory must all come before the splitter call,
// because paths and library state carry over from one input to the next.
void run_page_split(const page_split_target &target, const uint8_t *data, std::size_t size)
{
    silence_messages();
    reset_library_state();
    static const std::string report = scratch_file("report.txt");
    static const std::string template_path = scratch_file("template.htm");
    write_template_and_report(as_text(data, size), full_template, template_path, report);

    const std::vector<earlier_page> earlier = earlier_pages(target.page_prefix);
    const std::filesystem::path directory = fresh_output_directory(earlier);
    // Every other input names the directory with its trailing separator.
    std::string out_dir = directory.string();
    if (size % 2 == 1)
        out_dir += static_cast<char>(std::filesystem::path::preferred_separator);
    // These lists are deleted at the end of the scope, after check_output has read them.
    host_list item_numbers, page_names, direct_texts, item_list;
    fill_item_list(item_list.get());
    const int result = target.splitter(report.c_str(), template_path.c_str(), out_dir.c_str(), item_numbers.get(),
                                       page_names.get(), direct_texts.get(), item_list.get());
    check(result == 0 || result == 1, "a result other than 0 or 1");
    check_output(target, earlier, directory, result, item_numbers.get(), page_names.get(), direct_texts.get());
    std::error_code ignored;
    // Reached only when the checks passed; a failed one aborts earlier and leaves the pages in
    // place.
    std::filesystem::remove_all(directory, ignored);
}

}  // namespace rptlink::fuzz
