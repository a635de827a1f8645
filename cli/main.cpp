// rptlink: the command-line host of the library. Each subcommand calls the library's exports
// as the host application does; errors are one line on standard error, "rptlink: <what>:
// <why>", and the exit code tells done, failed, usage, missing input or interrupted apart.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "command.h"
#include "docs.h"
#include "files.h"
#include "jobs.h"
#include "system.h"
#include "voice.h"

namespace {

using namespace rptlink::cli;

// CLI11's parse errors in this program's voice: one line, the word it did not take named.
int usage_error(const CLI::App &app, const CLI::ParseError &error)
{
    std::string where;
    std::string unknown;
    for (const CLI::App *sub : app.get_subcommands()) {
        where = std::string(" ") + sub->get_name();
        // An unknown option is named even when a missing argument stopped the parse first.
        for (const std::string &word : sub->remaining(false))
            if (word.starts_with("-") && word != "-" && unknown.empty())
                unknown = word;
    }
    std::string message = error.what();
    if (!unknown.empty()) {
        message = "unknown option '" + unknown + "' of 'rptlink" + where + "'";
    } else if (dynamic_cast<const CLI::ExtrasError *>(&error)) {
        const std::string::size_type colon = message.rfind(": ");
        const std::string words = colon == std::string::npos ? message : message.substr(colon + 2);
        message = where.empty() ? "unknown subcommand or option '" + words + "'"
                                : "unknown option or extra argument '" + words + "' of 'rptlink" + where + "'";
    } else if (!where.empty()) {
        message = where.substr(1) + ": " + message;
    }
    say_error(message + " (see 'rptlink" + where + " --help')");
    return exit_code::usage;
}

}  // namespace

int main(int argc, char **argv)
{
    // The arguments in the code page that the library and the file system are handed (on
    // Windows from the UTF-16 command line, not from the lossy argv).
    std::vector<std::string> arguments = program_arguments(argc, argv);
    if (const std::optional<int> code = run_as_child({arguments.begin() + 1, arguments.end()}))
        return *code;
    prepare_console();
    std::vector<char *> words;
    for (std::string &argument : arguments)
        words.push_back(argument.data());

    CLI::App app{"rptlink: linked HTML from the reports of the cost-estimating application"};
    app.set_version_flag("--version", std::string("rptlink ") + RPTLINK_VERSION);
    app.require_subcommand(0, 1);
    app.footer(exit_code_text());
    // Options are written alike on every platform ("-o", "--output", never "/o"), so that an
    // argument such as "/data/report.txt" stays a path in the Windows build as well.
    app.allow_windows_style_options(false);
    add_voice_options(app);
    std::string generate;
    app.add_option("--generate", generate, "Write the man page or a completion script")
        ->check(CLI::IsMember({"man", "bash", "zsh"}))
        ->group("");

    const auto commands = make_commands();
    std::vector<std::pair<CLI::App *, command *>> subcommands;
    for (const auto &each : commands) {
        CLI::App *sub = app.add_subcommand(each->name(), each->summary());
        sub->footer(exit_code_text());
        each->declare(*sub);
        add_voice_options(*sub);
        subcommands.emplace_back(sub, each.get());
    }

    try {
        app.parse(static_cast<int>(words.size()), words.data());
    } catch (const CLI::CallForHelp &help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp &help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion &version) {
        return app.exit(version);
    } catch (const CLI::ParseError &error) {
        return usage_error(app, error);
    }
    if (!generate.empty()) {
        std::fputs(generated_text(app, generate).c_str(), stdout);
        return exit_code::done;
    }

    listen_to_library();
    answer_interrupts();
    // Whatever of the run's own is still there when the subcommand returns (the copy of standard
    // input, a staging folder a failure left) goes with it.
    const struct leftovers_removed {
        ~leftovers_removed() { remove_registered(); }
    } leftovers;
    for (const auto &[sub, each] : subcommands) {
        if (!sub->parsed())
            continue;
        try {
            return each->run();
        } catch (const failure &error) {
            say_error(error.what());
            return error.exit_code;
        } catch (const std::exception &error) {
            say_error(error.what());
            return exit_code::failed;
        }
    }
    say_error("no subcommand given (see 'rptlink --help')");
    return exit_code::usage;
}
