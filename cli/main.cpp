// rptlink: the command-line host of the library. Each subcommand calls the library's exports
// as the host application does; the library's own messages and this program's errors go to
// standard error, and the exit status is 0 on success and nonzero with a one-line reason.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "rptlink/rptlink.h"
#include "vrutil.h"

namespace {

struct command_failure {
    std::string reason;
};

const char *kind_meaning(int kind)
{
    switch (kind) {
    case 1:
        return "item report document";
    case 2:
        return "project report document or project item page";
    case 3:
        return "report document of kind VOT in one file";
    case 4:
        return "report document of kind VOT in several files";
    case 9:
        return "no document marker on the first line";
    default:
        return "cannot be read (missing or empty)";
    }
}

int run_kind(const std::vector<std::string> &files)
{
    int unreadable = 0;
    for (const std::string &file : files) {
        int kind = get_qor_report_file_type(file.c_str());
        std::printf("%s: %d %s\n", file.c_str(), kind, kind_meaning(kind));
        if (kind == -1)
            ++unreadable;
    }
    std::fflush(stdout);
    if (unreadable)
        throw command_failure{std::to_string(unreadable) + " of " + std::to_string(files.size()) +
                              " files cannot be read"};
    return 0;
}

std::string read_whole(const std::string &path)
{
    if (path == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        return text.str();
    }
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw command_failure{"cannot open '" + path + "'"};
    std::string text;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        throw command_failure{"cannot read '" + path + "'"};
    return text;
}

int run_wrap(const std::string &text_file, const std::string &page)
{
    std::string text = read_whole(text_file);
    if (!ruv_extract_create_htm_file(text.c_str(), page.c_str()))
        throw command_failure{"cannot write the page '" + page + "'"};
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    CLI::App app{"rptlink: linked HTML from the reports of the cost-estimating application"};
    app.set_version_flag("--version", std::string("rptlink ") + RPTLINK_VERSION);
    app.require_subcommand(1);

    std::vector<std::string> kind_files;
    CLI::App *kind = app.add_subcommand("kind", "Tell each file's document kind from its first line");
    kind->add_option("FILE", kind_files, "Files to examine")->required();

    std::string wrap_text;
    std::string wrap_page;
    CLI::App *wrap = app.add_subcommand("wrap", "Wrap a text file into a minimal HTML page");
    wrap->add_option("TEXT-FILE", wrap_text, "The text to wrap ('-' reads standard input)")->required();
    wrap->add_option("-o,--output", wrap_page, "The page to write")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        return app.exit(error);
    }

    try {
        if (kind->parsed())
            return run_kind(kind_files);
        if (wrap->parsed())
            return run_wrap(wrap_text, wrap_page);
    } catch (const command_failure &failure) {
        std::fprintf(stderr, "rptlink: %s\n", failure.reason.c_str());
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "rptlink: %s\n", error.what());
        return 1;
    }
    return 0;
}
