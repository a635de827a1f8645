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
    std::ifstream in(document, std::ios::binary);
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

std::size_t edit_distance(const std::string &a, const std::string &b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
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
            throw failure(exit_code::usage, "extract takes a document and a block name (or documents and --list)");
        const std::string &document = arguments_[0], &wanted = arguments_[1];
        require_input_file(document, "document");
        if (output_)
            refuse_output_over_inputs(*output_, {document});
        const std::string path = document == "-" ? standard_input_as_file("document.htm") : document;
        const std::unique_ptr<char, extract_deleter> block(sphtml_extract_URL(wanted.c_str(), path.c_str()));
        stop_if_interrupted();
        if (!block) {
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
        int code = exit_code::done;
        for (const std::string &document : arguments_) {
            try {
                require_input_file(document, "document");
                const std::string path = document == "-" ? standard_input_as_file("document.htm") : document;
                std::string listing;
                for (const std::string &name : block_names(path))
                    listing += (arguments_.size() > 1 ? document + ": " : std::string()) + name + "\n";
                write_output(output_.value_or("-"), with_system_line_ends(listing));
            } catch (const failure &error) {
                say_error(error.what());
                code = std::max(code, error.exit_code);
            }
        }
        return code;
    }

    std::vector<std::string> arguments_;
    std::optional<std::string> output_;
    bool list_ = false;
};

}  // namespace

std::unique_ptr<command> make_extract_command() { return std::make_unique<extract_command>(); }

}  // namespace rptlink::cli
