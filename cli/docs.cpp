/*
 * Builds the man page and the bash and zsh completions as text by walking the subcommands and
 * options of a CLI11 app. generated_text picks one of three builders, and each appends to one
 * string in the order of the output. Descriptions taken from the app go into the man page through
 * roff and into the zsh script through zsh_quoted, while the literal markup around them is already
 * written in the target's own syntax.
 */
#include "docs.h"

#include "command.h"

namespace rptlink::cli {

namespace {

std::vector<CLI::App *> subcommands_of(CLI::App &app)
{
    // The filter that accepts everything makes CLI11 return the defined subcommands; without a
    // filter it returns those parsed on this run.
    return app.get_subcommands([](CLI::App *) { return true; });
}

// An option's names as the command line writes them: "-o, --output".
std::string spelled(const CLI::Option *option)
{
    std::string names;
    for (const std::string &name : option->get_snames())
        names += (names.empty() ? "-" : ", -") + name;
    for (const std::string &name : option->get_lnames())
        names += (names.empty() ? "--" : ", --") + name;
    return names;
}

// roff text: a leading "." or "'" and every backslash would be read as requests.
std::string roff(std::string text)
{
    // Each "-" becomes "\-" so that it prints as a plain minus and not as a hyphen. Callers add
    // font changes such as \fI outside this call, as their backslash would be escaped.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

std::string man_page(CLI::App &app)
{
    // The description must hold ": ", as in "name: what it does"; what follows the first one goes
    // on the NAME line.
    std::string page = ".TH RPTLINK 1 \"\" \"rptlink " RPTLINK_VERSION "\" \"User Commands\"\n.SH NAME\n"
                       "rptlink \\- " + roff(app.get_description().substr(app.get_description().find(": ") + 2)) +
                       "\n.SH SYNOPSIS\n";
    for (CLI::App *sub : subcommands_of(app)) {
        page += ".B rptlink " + roff(sub->get_name()) + "\n";
        for (const CLI::Option *option : sub->get_options()) {
            if (option->get_positional())
                page += ".I " + roff(option->get_name()) + (option->get_items_expected_max() > 1 ? "..." : "") + "\n";
        }
        page += "[\\fIOPTIONS\\fR]\n.br\n";
    }
    page += ".SH DESCRIPTION\nEach subcommand calls the library as the host application does. Errors are one "
            "line on standard error, \\fBrptlink: \\fIwhat\\fB: \\fIwhy\\fR. Progress goes to standard error when "
            "it is a terminal. Where one file goes in or out, \\fB\\-\\fR names standard input or output.\n"
            ".SH COMMANDS\n";
    for (CLI::App *sub : subcommands_of(app)) {
        page += ".SS " + roff(sub->get_name()) + "\n" + roff(sub->get_description()) + ".\n";
        for (const CLI::Option *option : sub->get_options()) {
            // An empty group is how CLI11 hides an option from its help, so the man page leaves it
            // out too.
            if (option->get_name() == "--help" || option->get_group().empty())
                continue;
            page += ".TP\n";
            if (option->get_positional())
                page += ".I " + roff(option->get_name()) + "\n";
            else
                page += ".B " + roff(spelled(option)) + (takes_value(option) ? " \\fIVALUE\\fR" : "") + "\n";
            page += roff(option->get_description()) + "\n";
        }
    }
    page += ".SH EXIT STATUS\n" + roff(exit_code_text()) + "\n";
    page += ".SH EXAMPLES\n.nf\nrptlink convert item-report.txt project-report.txt \\-o out \\-\\-items items.csv\n"
            "rptlink extract out/project\\-report/project\\-report.htm \\-\\-list\n.fi\n";
    return page;
}

std::string bash_completion(CLI::App &app)
{
    std::string script = "# bash completion for rptlink, made by rptlink --generate bash\n_rptlink()\n{\n"
                         "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} sub=${COMP_WORDS[1]}\n"
                         "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n        COMPREPLY=($(compgen -W \"";
    for (CLI::App *sub : subcommands_of(app))
        script += sub->get_name() + " ";
    script += "--help --version\" -- \"$cur\"))\n        return\n    fi\n    local words= values=\n    case $sub in\n";
    for (CLI::App *sub : subcommands_of(app)) {
        std::string words, values;
        for (const CLI::Option *option : sub->get_options()) {
            for (const std::string &word : option_words(option)) {
                words += word + " ";
                if (takes_value(option))
                    values += word + "|";
            }
        }
        // The script looks for "|$prev|" in "|$values|". With values "-o|--output" a previous word
        // "--output" matches and "--out" does not. The last bar goes, as the script adds its own.
        if (!values.empty())
            values.pop_back();
        script += "    " + sub->get_name() + ") words=\"" + words + "\" values=\"" + values + "\" ;;\n";
    }
    // The test for an option's value comes first, so files are offered after such an option even
    // when the current word begins with a dash.
    script += "    esac\n"
              "    case \"|$values|\" in *\"|$prev|\"*) COMPREPLY=($(compgen -f -- \"$cur\")); return ;; esac\n"
              "    if [[ $cur == -* ]]; then\n        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
              "    else\n        COMPREPLY=($(compgen -f -- \"$cur\"))\n    fi\n}\ncomplete -o filenames -F _rptlink rptlink\n";
    return script;
}

std::string zsh_quoted(std::string text)
{
    // The result stands inside single quotes, so a quote in the text closes them, adds an escaped
    // quote and opens them again. Brackets and colons separate the parts of a completion spec:
    // "a:b" becomes "a\:b".
    std::string out;
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else if (c == '[' || c == ']' || c == ':')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

std::string zsh_completion(CLI::App &app)
{
    std::string script = "#compdef rptlink\n# zsh completion for rptlink, made by rptlink --generate zsh\n"
                         "_rptlink() {\n  local -a subcommands\n  subcommands=(\n";
    for (CLI::App *sub : subcommands_of(app))
        script += "    '" + sub->get_name() + ":" + zsh_quoted(sub->get_description()) + "'\n";
    // zsh counts words from 1 with the program first, so the subcommand is word 2, where bash's
    // COMP_CWORD has it at 1.
    script += "  )\n  if (( CURRENT == 2 )); then\n    _describe 'subcommand' subcommands\n    return\n  fi\n"
              "  case $words[2] in\n";
    for (CLI::App *sub : subcommands_of(app)) {
        script += "    " + sub->get_name() + ")\n      _arguments";
        for (const CLI::Option *option : sub->get_options()) {
            if (option->get_positional()) {
                script += " \\\n        '*:" + zsh_quoted(option->get_name()) + ":_files'";
                continue;
            }
            // A flag gets no suffix; an option with a value gives, say, "-o[text]:value:_files",
            // and zsh then completes a file name after it.
            const std::string value = takes_value(option) ? ":value:_files" : "";
            for (const std::string &word : option_words(option))
                script += " \\\n        '" + word + "[" + zsh_quoted(option->get_description()) + "]" + value + "'";
        }
        script += " ;;\n";
    }
    script += "  esac\n}\n_rptlink \"$@\"\n";
    return script;
}

}  // namespace

std::string generated_text(CLI::App &app, const std::string &which)
{
    if (which == "man")
        return man_page(app);
    if (which == "bash")
        return bash_completion(app);
    // Whatever is neither "man" nor "bash" gives the zsh script, so an unknown word has to be
    // refused before this call.
    return zsh_completion(app);
}

}  // namespace rptlink::cli
