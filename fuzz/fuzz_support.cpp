/*
 * Gives the fuzz targets what they run on: files in a scratch directory, a fixed item list, a
 * reset of the library's global state and checks that end the process. The first scratch_file call
 * creates the directory, write_bytes fills files in it, and the library then reads them by path.
 * The state that reset_library_state clears outlives a call, so a run that must not depend on the
 * one before resets it before calling the library. A failed check ends in abort, which skips
 * static destructors, so the scratch directory then stays on disk with the files of the failing
 * run.
 */
#include "fuzz_support.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "item_document/item_document_state.h"
#include "item_extraction/scanner_state.h"
#include "navigation/navigation_state.h"
#include "project_pages/scanner_state.h"
#include "project_report/report_structure.h"
#include "rptlink/rptlink.h"
#include "vrutil.h"

namespace rptlink::fuzz {

namespace {

std::filesystem::path make_scratch_directory()
{
    std::error_code error;
    std::filesystem::path base;
    if (const char *configured = std::getenv("RPTLINK_FUZZ_TMP"); configured && *configured) {
        base = configured;
        // An existing directory is no error here, so the configured path may be there already.
        std::filesystem::create_directories(base, error);
    } else {
        base = std::filesystem::temp_directory_path(error);
    }
    check(!error, "no directory for scratch files");
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "rptlink-fuzz-%016llx", static_cast<unsigned long long>(random()));
        std::filesystem::path candidate = base / name;
        // True only when this call made the directory. A name that is already taken gives false,
        // and the loop draws another one, so two processes never share a directory.
        if (std::filesystem::create_directory(candidate, error))
            return candidate;
    }
    fail("cannot make a scratch directory");
}

// Ties the directory to a static object: the member initializer creates it and the destructor
// removes it with its contents. Removal uses the error_code overload because an exception leaving
// a destructor would terminate the process.
struct scratch_owner {
    std::filesystem::path path = make_scratch_directory();
    ~scratch_owner()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

void drop_message(const char *message)
{
    // The text is looked at once, so that a message formatted from bad memory shows.
    volatile std::size_t length = std::strlen(message);
    (void)length;
}

}  // namespace

const std::filesystem::path &scratch_directory()
{
    // Built on the first call and kept until normal exit, so the returned reference stays valid
    // between inputs.
    static scratch_owner owner;
    return owner.path;
}

std::string scratch_file(std::string_view name) { return (scratch_directory() / name).string(); }

void write_bytes(const std::string &path, std::string_view bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    check(file != nullptr, "cannot write a scratch file");
    // An empty view may hold a null pointer, so fwrite is skipped for it and the file is just left
    // empty.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail to reach the file only at this point.
    check(std::fclose(file) == 0 && written, "cannot write a scratch file");
}

std::string read_bytes(const std::string &path)
{
    // A file that cannot be opened reads as an empty string, so a caller that compares contents
    // sees a missing file as a difference.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void silence_messages()
{
    // The comma expression turns the handler call into a value for the static, whose initializer
    // runs once.
    static const bool done = (vrutil_set_message_handler(drop_message), true);
    (void)done;
}

void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

void fill_item_list(rl_list list)
{
    // One name of each kind of item code, in turn, followed by the number.
    static constexpr std::array<const char *, 15> name_starts{
        "EPMP PUMP #",  "DHTX DEMOLITION ", "C-COMPONENT ", "SD AREA ",     "BLDG ",
        "BPT PAINT ",   "BP PIPING ",       "BC CIVIL ",    "BST STEEL ",   "BIN INSTRUMENTS ",
        "BI INSULATION ", "BE ELECTRICAL ", "LIB ",         "PRUV ",        "ITEM ",
    };
    // The 15 name starts repeat: item 1 is "EPMP PUMP #1", item 16 is "EPMP PUMP #16", and item 40
    // takes index 39 % 15 = 9, "BIN INSTRUMENTS 40".
    for (int number = 1; number <= 40; ++number) {
        const std::string name =
            name_starts[static_cast<std::size_t>(number - 1) % name_starts.size()] + std::to_string(number);
        list2_append(list, name.c_str(), number);
    }
    list2_append(list, "EXXX SECOND NAME OF ITEM 1", 1);  // the first entry of a number wins
}

bool write_template_and_report(std::string_view input, std::string_view full_template,
                               const std::string &template_path, const std::string &report_path)
{
    // Only the first NUL splits: "ab\0cd\0e" gives the template "ab" and the report "cd\0e". A
    // leading NUL gives an empty template.
    const std::size_t split = input.find('\0');
    const bool full = split == std::string_view::npos;
    write_bytes(template_path, full ? full_template : input.substr(0, split));
    write_bytes(report_path, full ? input : input.substr(split + 1));
    return full;
}

std::size_t arbitrary_position(std::string_view input)
{
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (char c : input)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // The remainder by size + 2 runs from 0 to size + 1, and the divisor is never 0. The position
    // depends on the input alone, so a failing input repeats. An empty input gives 1, since the
    // start value is odd.
    return static_cast<std::size_t>(hash % (input.size() + 2));
}

void reset_library_state(bool area_bulk_flag, bool area_bulk_mode)
{
    item_scanner.area_bulk_flag = area_bulk_flag;
    project_scanner.area_bulk_mode = area_bulk_mode;
    *item_html_templates = {};
    report_structure->section_table.clear();
    report_structure->contract_layout = 0;
    report_structure->bulk_summary_counter = 0;
    report_structure->report_subtitle.clear();
    navigation_writer->nav_html_templates = {};
}

// Treats each nonzero data word as a list handle, so it must not be given a list whose words are
// plain numbers, such as the one fill_item_list fills. Children go before their parent because the
// parent holds the only handles used to reach them. A handle must not occur twice in the tree, or
// it would be deleted twice.
void delete_list_tree(rl_list list)
{
    for (int i = 0; i < list2_length(list); ++i) {
        uint64_t data = 0;
        list2_get_item(list, i, &data);
        if (data)
            delete_list_tree(data);
    }
    list2_delete(list);
}

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to its source file.
const std::string_view full_navigation_template =
    "<html><head>\n"
    "<title>_TITLE_</title>\n"
    "<ul>_H1_START_\n"
    "<li>_HEADER1_ _TARGET_NAME_\n"
    "<ul>_S1_START_\n"
    "<li><a href=\"#_TARGET_NAME_\">_SUB1_</a>\n"
    "</ul>_S1_END_\n"
    "<ul>_S2_START_\n"
    "<li><a href=\"#_TARGET_NAME_\">_SUB2_</a>\n"
    "</ul>_S2_END_\n"
    "</ul>_H1_END_\n"
    "<!TO \"_TOPIC_\">\n"
    "<!START \"_TOPIC_\">\n"
    "<!END \"_TOPIC_\">\n"
    "<h3 id=\"_DEST_\">_LEAF1_</h3>\n"
    "<table>_DESIGN_TABLE_START_\n"
    "<tbody>_DESIGN_BODY_START_\n"
    "<TR><td>_LEAF1_ _ITEM_NUM_</td><td><a href=\"#_TARGET_DATA_\">_ITEM_PAGE_LINK_</a></td>\n"
    "<td><a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a></td><td><a href=\"#_TARGET_BULK_\">_BULK_LINK_</a></td></TR>\n"
    "</table>_DESIGN_TABLE_END_\n"
    "<pre>_FINAL_\n"
    "</pre></html>\n";

namespace {

std::size_t occurrences(std::string_view text, std::string_view wanted)
{
    std::size_t count = 0;
    // The search resumes one character after each hit, so overlapping matches count as well: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = text.find(wanted); at != std::string_view::npos; at = text.find(wanted, at + 1))
        ++count;
    return count;
}

}  // namespace

namespace {

// "<stem>.<digits>-<digits>.tmp" or ".rrr".
bool own_file_name(std::string_view name)
{
    if (!name.ends_with(".tmp") && !name.ends_with(".rrr"))
        return false;
    name.remove_suffix(4);
    // Strips a run of trailing digits and the mark before it from the captured name, and fails if
    // either is absent. Each call shortens name for the next one.
    const auto digits_before = [&name](char mark) {
        const std::size_t at = name.find_last_not_of("0123456789");
        if (at == std::string_view::npos || at + 1 == name.size() || name[at] != mark)
            return false;
        name = name.substr(0, at);
        return true;
    };
    // The order follows the name from its end: "page.12-3" becomes "page.12", then "page". A name
    // with nothing left in front of the dot is refused.
    return digits_before('-') && digits_before('.') && !name.empty();
}

}  // namespace

bool own_files_left(const std::filesystem::path &directory)
{
    std::error_code error;
    // A directory that cannot be opened yields the end iterator at once, and the answer is then
    // false.
    for (const auto &entry : std::filesystem::directory_iterator(directory, error))
        if (own_file_name(entry.path().filename().string()))
            return true;
    return false;
}

void check_navigation_document(const std::string &document, std::string_view report)
{
    // This check and the one for the kind marker come before the early return, so they hold
    // whatever the report contains.
    check(!own_files_left(std::filesystem::path(document).parent_path()),
          "the scratch file was left after a navigation document");
    const std::string text = read_bytes(document);
    check(text.starts_with("<! RUV FILE>"), "the navigation document lacks its kind marker");
    const bool report_has_markers =
        report.find("<!START") != std::string_view::npos || report.find("<!END") != std::string_view::npos;
    if (report_has_markers)
        return;  // the report's own lines would be taken for blocks
    // A marker follows a piece of a long report line on the same line: they are counted anywhere.
    check(occurrences(text, "<!START \"") == occurrences(text, "<!END \""),
          "a block without exactly one end marker");
    // Blocks come out by the names of their start marker lines.
    int tried = 0;
    for (std::size_t at = text.find("\n<!START \""); at != std::string::npos && tried < 40;
         at = text.find("\n<!START \"", at + 1)) {
        // For "\n<!START \"A\">\n" found at 0, the name starts at 10, close is 11 and line_end is
        // 13, which gives the name "A".
        const std::size_t name_start = at + 10;  // after the line end and <!START "
        const std::size_t line_end = text.find('\n', name_start);
        const std::size_t close = text.find("\">", name_start);
        // Passes over a marker that is not closed on its own line, or whose line ends more than
        // 500 bytes after the match. Such markers do not count towards the 40 tries.
        if (line_end == std::string::npos || close == std::string::npos || close > line_end || line_end - at > 500)
            continue;
        const std::string name = text.substr(name_start, close - name_start);
        ++tried;
        char *block = sphtml_extract_URL(name.c_str(), document.c_str());
        check(block != nullptr, "a block that does not come out by its name");
        // The block runs from the first line that holds its start marker. Report text can stand
        // in front of the marker on that line: a report line cut at a NUL byte loses its line end,
        // and two item blocks without item names share their name.
        const std::string_view text(block);
        check(text.substr(0, text.find('\n')).find("<!START \"" + name + "\">") != std::string_view::npos,
              "a block that starts elsewhere");
        // The view above points into this buffer, so the release has to come last.
        sphtml_url_free_buffer(block);
    }
}

}  // namespace rptlink::fuzz
