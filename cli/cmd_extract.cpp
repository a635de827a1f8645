// rptlink extract: one block of a navigation document, or the names of all its blocks; a name
// that is not there suggests the closest ones.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>

#include "command.h"
#include "files.h"
#include "jobs.h"
#include "rptlink/rptlink.h"
#include "system.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

struct extract_deleter {
    void operator()(char *text) const { sphtml_url_free_buffer(text); }
};

// The names of a document's blocks, from its start marker lines, in one pass. A template may
// hold the marker amid tags on its line.
std::vector<std::string> block_names(const std::string &document)
{
    std::vector<std::string> names;
    std::ifstream in(to_path(document), std::ios::binary);
    constexpr std::string_view marker = "<!START \"";
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find(marker);
        if (start == std::string::npos)
            continue;
        const std::size_t name = start + marker.size();
        const std::size_t end = line.find('"', name);
        names.push_back(line.substr(name, end == std::string::npos ? std::string::npos : end - name));
    }
    return names;
}

// Fails when a document holds no block at all, saying whether it is a navigation document (its
// first line the marker the conversion writes) or something else.
void require_blocks(const std::string &document, const std::string &path, const std::vector<std::string> &names)
{
    if (!names.empty())
        return;
    if (is_ruv_file(path.c_str()))
        throw failure(exit_code::failed, "the document " + in_quotes(document) + " holds no blocks");
    throw failure(exit_code::failed, in_quotes(document) +
                                         " is not a navigation document: its first line is not <! RUV FILE> and it "
                                         "holds no blocks (a navigation document is written by 'rptlink nav')");
}

// A name as a block name compares: without a leading "#" and trailing blanks, blanks as "_" and
// "#" as "$" (as the library makes block names), trailing "_" dropped, in lower case.
std::string compared(std::string_view name)
{
    if (name.starts_with('#'))
        name.remove_prefix(1);
    std::string text;
    for (char c : name)
        text += c == ' ' ? '_' : c == '#' ? '$' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!text.empty() && text.back() == '_')
        text.pop_back();
    return text;
}

// Up to three block names closest to what was asked: those equal but for case and trailing
// blanks first, then those that hold it or are a few edits from it.
std::vector<std::string> closest_names(const std::string &asked, const std::vector<std::string> &names)
{
    const std::string wanted = compared(asked);
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const std::string &name : names) {
        const std::string candidate = compared(name);
        std::size_t score = edit_distance(wanted, candidate);
        if (candidate == wanted)
            score = 0;
        else if (candidate.find(wanted) != std::string::npos || wanted.find(candidate) != std::string::npos)
            score = std::min<std::size_t>(score, 1 + candidate.size() / 8);
        if (score <= std::max<std::size_t>(2, wanted.size() / 3) &&
            std::none_of(ranked.begin(), ranked.end(), [&](const auto &r) { return r.second == name; }))
            ranked.emplace_back(score, name);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::string> closest;
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i)
        closest.push_back(ranked[i].second);
    return closest;
}

class extract_command : public command {
public:
    const char *name() const override { return "extract"; }
    const char *summary() const override
    {
        return "Take one block out of a navigation document (DOC NAME), or list every block's name (DOC... --list)";
    }
    void declare(CLI::App &app) override
    {
        app.add_option("DOC NAME", arguments_,
                       "The navigation document ('-': standard input) and the block's title, anchor name or link "
                       "target ('#' first); with --list, the documents")
            ->required();
        add_optional_output_option(app, output_, "The file to write the block to (default and '-': standard output)");
        app.add_flag("--list", list_, "Print the name of every block of each document");
    }
    int run() override
    {
        if (list_)
            return list_blocks();
        if (arguments_.size() != 2)
            throw failure(exit_code::usage, "extract takes a document and a block name, or documents and --list (see "
                                            "'rptlink extract --help')");
        const std::string &document = arguments_[0], &wanted = arguments_[1];
        require_input_file(document, "document");
        if (output_)
            refuse_output_over_inputs(*output_, {document});
        const std::string path = document == "-" ? standard_input_as_file("document.htm") : document;
        const std::unique_ptr<char, extract_deleter> block(sphtml_extract_URL(wanted.c_str(), path.c_str()));
        stop_if_interrupted();
        if (!block) {
            require_blocks(document, path, block_names(path));
            std::string message = with_library_messages("the document " + in_quotes(document) + " has no block named " +
                                                        in_quotes(wanted));
            const std::vector<std::string> closest = closest_names(wanted, block_names(path));
            for (std::size_t i = 0; i < closest.size(); ++i)
                message += (i == 0 ? ": did you mean " : " or ") + in_quotes(closest[i]);
            if (!closest.empty())
                message += "?";
            throw failure(exit_code::failed, message + " ('rptlink extract " + document + " --list' lists them all)");
        }
        write_output(output_.value_or("-"), with_system_line_ends(block.get()));
        return exit_code::done;
    }

private:
    int list_blocks()
    {
        refuse_standard_input_twice(arguments_);
        if (output_)
            refuse_output_over_inputs(*output_, arguments_);
        // Standard output gets each document's names as they are read; a file gets them all at once.
        const std::string into = output_.value_or("-");
        int code = exit_code::done;
        std::string listing;
        for (const std::string &document : arguments_) {
            try {
                require_input_file(document, "document");
                const std::string path = document == "-" ? standard_input_as_file("document.htm") : document;
                const std::vector<std::string> names = block_names(path);
                require_blocks(document, path, names);
                for (const std::string &name : names)
                    listing += (arguments_.size() > 1 ? document + ": " : std::string()) + name + "\n";
                if (into == "-") {
                    write_output(into, with_system_line_ends(listing));
                    listing.clear();
                }
            } catch (const failure &error) {
                say_error(error.what());
                code = std::max(code, error.exit_code);
            }
        }
        if (into != "-")
            write_output(into, with_system_line_ends(listing));
        return code;
    }

    std::vector<std::string> arguments_;
    std::optional<std::string> output_;
    bool list_ = false;
};

}  // namespace

std::unique_ptr<command> make_extract_command() { return std::make_unique<extract_command>(); }

}  // namespace rptlink::cli
