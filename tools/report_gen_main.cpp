// rptlink-report-gen: writes sample reports for tests, examples and benchmarks.
//
//   rptlink-report-gen item-report --items N [--seed S] -o REPORT [--item-list ITEMS.csv]
//                      [--line-ends lf|crlf]
//   rptlink-report-gen project-report --layout contract|contents --items N --groups G [--seed S]
//                      -o REPORT [--item-list ITEMS.csv] [--line-ends lf|crlf]
//
// The same arguments give the same bytes on every platform. See tools/README.md for the
// reports' layouts, the shipped examples and how item numbers and names are given out.
#include "item_report.h"
#include "project_report.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr const char *usage =
    "usage: rptlink-report-gen item-report --items N [--seed S] -o REPORT [--item-list ITEMS.csv]\n"
    "                          [--line-ends lf|crlf]\n"
    "       rptlink-report-gen project-report --layout contract|contents --items N --groups G\n"
    "                          [--seed S] -o REPORT [--item-list ITEMS.csv] [--line-ends lf|crlf]\n"
    "\n"
    "Writes a deterministic item report or project report of N items (1 to 999999) and, with\n"
    "--item-list, its item list as CSV (number,name). A project report has the contract structure\n"
    "or the table of contents and G report groups (1 to N, at most 9999). --seed (default 1) varies\n"
    "the figures and texts, never the kinds of the items; --line-ends (default lf) applies to both\n"
    "files.\n";

// A wrong command line, as opposed to a file that cannot be written.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Result of parse() for both report kinds. An item report uses just the items member of
// project_options; the layout and groups then keep their defaults. An empty item_list_path means
// that no item list is written.
struct Arguments {
    bool project = false;
    rptlink::tools::ProjectOptions project_options;
    std::string report_path;
    std::string item_list_path;
    bool crlf = false;
};

// Accepts plain decimal digits that fill the whole argument. For the unsigned types used here,
// from_chars takes no sign or leading space, so "-1" and "+5" are refused, and a value too large
// for Number gives an error instead of wrapping.
template <typename Number> Number parse_number(std::string_view text, std::string_view option)
{
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character it can't use: "12x" yields 12 with
    // end at the 'x'. Comparing end with the end of the text is what rejects such input.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError(std::string(option) + " expects a number, not '" + std::string(text) + "'");
    return value;
}

Arguments parse(int argc, char **argv)
{
    const std::string_view kind = argc >= 2 ? argv[1] : "";
    if (kind != "item-report" && kind != "project-report")
        throw UsageError("the first argument must be the report kind 'item-report' or 'project-report'");
    Arguments args;
    args.project = kind == "project-report";
    rptlink::tools::ReportOptions &options = args.project_options.items;
    // Groups and layout have defaults in ProjectOptions, so their values can't show whether the
    // option was given; these flags can.
    bool have_items = false, have_groups = false, have_layout = false;
    // Options come in pairs of name and value, in any order. A repeated option overwrites the
    // earlier value.
    for (int i = 2; i < argc; ++i) {
        std::string_view option = argv[i];
        if (i + 1 >= argc)
            throw UsageError(std::string(option) + ": a value is missing");
        // Takes the next argument whatever it looks like: in "--items --seed 5" the value of
        // --items is "--seed", which parse_number then refuses.
        std::string_view value = argv[++i];
        if (option == "--items") {
            options.items = parse_number<unsigned>(value, option);
            if (options.items < 1 || options.items > rptlink::tools::max_items)
                throw UsageError("--items must lie between 1 and 999999");
            have_items = true;
        } else if (option == "--seed") {
            options.seed = parse_number<std::uint64_t>(value, option);
        } else if (option == "-o") {
            args.report_path = value;
        } else if (option == "--item-list") {
            args.item_list_path = value;
        } else if (option == "--line-ends") {
            if (value != "lf" && value != "crlf")
                throw UsageError("--line-ends must be lf or crlf");
            args.crlf = value == "crlf";
        } else if (args.project && option == "--groups") {
            // The range check waits until after the loop, because --items may still follow. For an
            // item report this branch is skipped, and --groups ends up as an unknown option.
            args.project_options.groups = parse_number<unsigned>(value, option);
            have_groups = true;
        } else if (args.project && option == "--layout") {
            if (value != "contract" && value != "contents")
                throw UsageError("--layout must be contract or contents");
            args.project_options.layout = value == "contract" ? rptlink::tools::ProjectLayout::contract_structure
                                                              : rptlink::tools::ProjectLayout::table_of_contents;
            have_layout = true;
        } else {
            throw UsageError("unknown option '" + std::string(option) + "'");
        }
    }
    if (!have_items)
        throw UsageError("--items is required");
    if (args.project && !have_layout)
        throw UsageError("--layout is required");
    if (args.project && !have_groups)
        throw UsageError("--groups is required");
    // Both limits apply: 5 items allow at most 5 groups, while 20000 items still allow only 9999.
    if (args.project && (args.project_options.groups < 1 || args.project_options.groups > options.items ||
                         args.project_options.groups > rptlink::tools::max_groups))
        throw UsageError("--groups must lie between 1 and the number of items (at most 9999)");
    if (args.report_path.empty())
        throw UsageError("-o REPORT is required");
    return args;
}

// Creates or overwrites path and lets write fill it through an Output. Failure to open, write or
// close ends in a runtime_error, which main turns into exit status 1.
template <typename Write> void write_file(const std::string &path, bool crlf, Write write)
{
    // Binary mode keeps the C library from translating line ends on Windows, so crlf alone decides
    // them.
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot create '" + path + "': " + std::strerror(errno));
    bool failed = false;
    {
        // The inner block destroys out before the file is closed. The flush comes before failed()
        // so that an error in writing the last buffered bytes is counted too.
        rptlink::tools::Output out(file, crlf);
        write(out);
        out.flush();
        failed = out.failed();
    }
    // fclose stands first so that it runs even after a failed write; with the operands swapped,
    // short-circuiting would leave the file open. It can also report an error of its own, from
    // data the C library still held.
    if (std::fclose(file) != 0 || failed)
        throw std::runtime_error("cannot write '" + path + "'");
}

}  // namespace

int main(int argc, char **argv)
{
    // Help is recognised only as the sole argument; elsewhere parse() handles these words like any
    // other argument.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(usage, stdout);
        return 0;
    }
    try {
        Arguments args = parse(argc, argv);
        // Made once and used for both files, so the item list describes the same items as the
        // report.
        std::vector<rptlink::tools::Item> items = rptlink::tools::make_items(args.project_options.items);
        write_file(args.report_path, args.crlf, [&](rptlink::tools::Output &out) {
            if (args.project)
                rptlink::tools::write_project_report(items, args.project_options, out);
            else
                rptlink::tools::write_item_report(items, args.project_options.items, out);
        });
        // Runs after the report is complete. If the list can't be written, the report stays on
        // disk and the exit status is still 1.
        if (!args.item_list_path.empty())
            write_file(args.item_list_path, args.crlf,
                       [&](rptlink::tools::Output &out) { rptlink::tools::write_item_list(items, out); });
    } catch (const UsageError &error) {
        // UsageError is also a std::exception, so its handler has to precede the general one to
        // give status 2 and the hint at --help.
        std::fprintf(stderr, "rptlink-report-gen: %s (see --help)\n", error.what());
        return 2;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "rptlink-report-gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
