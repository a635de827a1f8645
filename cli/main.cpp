// rptlink: the command-line host of the library. Each subcommand calls the library's exports
// as the host application does; errors are one line on standard error, "rptlink: <what>:
// <why>", and the exit code tells done, failed, usage, missing input or interrupted apart.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "docs.h"
#include "files.h"
#include "jobs.h"
#include "system.h"
#include "voice.h"

namespace {

using namespace rptlink::cli;

// The words an app takes as options, as written ("-o", "--output").
std::vector<std::string> words_of_options(const CLI::App &app)
{
    std::vector<std::string> words;
    for (const CLI::Option *option : app.get_options())
        for (std::string &word : option_words(option))
            words.push_back(std::move(word));
    return words;
}

std::vector<std::string> subcommand_names(const CLI::App &app)
{
    std::vector<std::string> names;
    for (const CLI::App *sub : app.get_subcommands([](const CLI::App *) { return true; }))
        names.push_back(sub->get_name());
    return names;
}

const CLI::App *subcommand_named(const CLI::App &app, const std::string &name)
{
    const auto found = app.get_subcommands([&](const CLI::App *sub) { return sub->get_name() == name; });
    return found.empty() ? nullptr : found.front();
}

// An option word without the value written into it ("--items=x.csv" is "--items").
std::string option_name_of(const std::string &word) { return word.substr(0, word.find('=')); }

// The command line as CLI11 should read it, in the order typed:
// - "-o=DIR" is -o with DIR (CLI11 would take "=DIR" as the value of a short option), and
//   "-o=" or "--output=" is -o with an empty value (CLI11 would take the next word);
// - an option of the subcommand written before it ("rptlink --json convert ...") is moved after
//   the subcommand's name, with its value.
std::vector<std::string> words_as_meant(const CLI::App &app, std::vector<std::string> words)
{
    std::size_t sub_at = words.size();
    const CLI::App *sub = nullptr;
    for (std::size_t i = 0; i < words.size() && words[i] != "--"; ++i) {
        const CLI::Option *own = words[i].starts_with('-') ? app.get_option_no_throw(option_name_of(words[i])) : nullptr;
        if (own) {
            i += takes_value(own) && words[i].find('=') == std::string::npos;  // its value
            continue;
        }
        sub = words[i].starts_with('-') ? nullptr : subcommand_named(app, words[i]);
        if (sub) {
            sub_at = i;
            break;
        }
    }
    // "-o=DIR" and "-o=" (an empty value, which CLI11 would not see), "--output=" alike.
    const auto splits_short = [](const CLI::App *scope, const std::string &word) {
        const bool short_form = word.size() >= 3 && word[1] != '-' && word[2] == '=';
        const bool long_form_empty = word.size() > 3 && word[1] == '-' && word.back() == '=';
        const CLI::Option *option =
            scope && word[0] == '-' && (short_form || long_form_empty)
                ? scope->get_option_no_throw(short_form ? word.substr(0, 2) : option_name_of(word))
                : nullptr;
        return option && takes_value(option);
    };
    const auto split = [](const std::string &word) {
        const std::size_t at = word.find('=');
        return std::pair{word.substr(0, at), word.substr(at + 1)};
    };
    std::vector<std::string> meant, moved;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &word = words[i];
        const CLI::App *scope = i > sub_at ? sub : &app;
        if (i < sub_at && sub && word.starts_with('-') && word != "-" && !app.get_option_no_throw(option_name_of(word))) {
            const CLI::Option *theirs = sub->get_option_no_throw(option_name_of(word));
            if (theirs) {
                if (splits_short(sub, word)) {
                    moved.push_back(split(word).first);
                    moved.push_back(split(word).second);
                    continue;
                }
                moved.push_back(word);
                if (takes_value(theirs) && word.find('=') == std::string::npos && i + 1 < sub_at)
                    moved.push_back(words[++i]);
                continue;
            }
        }
        if (splits_short(scope, word)) {
            meant.push_back(split(word).first);
            meant.push_back(split(word).second);
        } else {
            meant.push_back(word);
        }
        if (i == sub_at)
            meant.insert(meant.end(), moved.begin(), moved.end());
    }
    return meant;
}

// CLI11's parse errors in this program's voice: one line, the word it did not take named as
// typed, with the closest word it would take.
int usage_error(const CLI::App &app, const std::vector<std::string> &words, const CLI::ParseError &error)
{
    const CLI::App *sub = nullptr;
    for (const CLI::App *each : app.get_subcommands())
        sub = each;
    const std::string where = sub ? " " + sub->get_name() : "";
    const CLI::App &scope = sub ? *sub : app;
    // The first word typed that the parse did not take, an option first: an unknown option is
    // named even when a missing argument stopped the parse first.
    const std::vector<std::string> left = scope.remaining(false);
    std::string unknown_option;
    std::optional<std::string> extra;
    for (const std::string &word : words) {
        if (word == "--" || std::find(left.begin(), left.end(), word) == left.end())
            continue;
        if (word.starts_with("-") && word != "-" && unknown_option.empty())
            unknown_option = word;
        else if (!extra)
            extra = word;
    }
    std::string message = error.what();
    if (!unknown_option.empty()) {
        message = "unknown option " + in_quotes(unknown_option) + (sub ? " of 'rptlink" + where + "'" : "");
        std::vector<std::string> owners;
        if (!sub)
            for (const CLI::App *each : app.get_subcommands([](const CLI::App *) { return true; }))
                if (each->get_option_no_throw(option_name_of(unknown_option)))
                    owners.push_back(each->get_name());
        const std::string closest = closest_word(option_name_of(unknown_option), words_of_options(scope));
        if (owners.size() == 1) {
            message = in_quotes(unknown_option) + " is an option of 'rptlink " + owners[0] + "': write it after the subcommand";
        } else if (!owners.empty()) {
            message = in_quotes(unknown_option) + " is an option of the subcommands";
            for (std::size_t i = 0; i < owners.size(); ++i)
                message += (i ? ", " : " ") + owners[i];
            message += ": write it after one of them";
        } else if (!closest.empty()) {
            message += ": did you mean " + in_quotes(closest) + "?";
        }
    } else if (extra && !sub) {
        message = "unknown subcommand " + in_quotes(*extra);
        const std::string closest = closest_word(*extra, subcommand_names(app));
        if (!closest.empty() && closest != *extra)
            message += ": did you mean " + in_quotes(closest) + "?";
    } else if (extra) {
        message = "extra argument " + in_quotes(*extra) + " of 'rptlink" + where + "'";
    } else if (dynamic_cast<const CLI::ArgumentMismatch *>(&error) && message.ends_with(" missing")) {
        message = where.substr(1) + ": " + message.substr(0, message.find(": ")) + " needs a value";
    } else if (dynamic_cast<const CLI::ValidationError *>(&error) && message.find(": -") != std::string::npos) {
        // A check of this program's own names the option as the user writes it.
        message = where.substr(1) + ": " + message.substr(message.find(": -") + 2);
    } else if (!where.empty()) {
        message = where.substr(1) + ": " + message;
    }
    say_error(message + " (see 'rptlink" + where + " --help')");
    return exit_code::usage;
}

// rptlink help [SUBCOMMAND]: the help of the program or of one subcommand.
int show_help(const CLI::App &app, const std::string &topic)
{
    if (topic.empty()) {
        std::fputs(app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal).c_str(), stdout);
        return exit_code::done;
    }
    const CLI::App *sub = subcommand_named(app, topic);
    if (!sub) {
        std::string message = "unknown subcommand " + in_quotes(topic);
        const std::string closest = closest_word(topic, subcommand_names(app));
        if (!closest.empty())
            message += ": did you mean " + in_quotes(closest) + "?";
        say_error(message + " (see 'rptlink --help')");
        return exit_code::usage;
    }
    std::fputs(sub->help(app.get_name()).c_str(), stdout);
    return exit_code::done;
}

// What a command printed on standard output (a listing, a summary) is part of its result: when
// some of it could not be written (a full device), the run fails, saying why.
int with_standard_output_checked(int code)
{
    const std::string why = standard_output_failure();
    if (why.empty())
        return code;
    say_error("cannot write standard output: " + why);
    return std::max(code, static_cast<int>(exit_code::failed));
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

    CLI::App app{"rptlink: linked HTML from the reports of the cost-estimating application", "rptlink"};
    const std::string version = std::string("rptlink ") + RPTLINK_VERSION;
    app.set_version_flag("--version", version);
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
        sub->set_version_flag("--version", version)->group("");  // listed once, in the program's own help
        subcommands.emplace_back(sub, each.get());
    }
    std::string help_topic;
    CLI::App *help = app.add_subcommand("help", "Show the help of rptlink, or of one subcommand");
    help->add_option("SUBCOMMAND", help_topic, "The subcommand whose options are shown");

    const std::vector<std::string> words = words_as_meant(app, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    try {
        app.parse(std::vector<std::string>(words.rbegin(), words.rend()));
    } catch (const CLI::CallForHelp &help) {
        return with_standard_output_checked(app.exit(help));
    } catch (const CLI::CallForAllHelp &help) {
        return with_standard_output_checked(app.exit(help));
    } catch (const CLI::CallForVersion &version) {
        return with_standard_output_checked(app.exit(version));
    } catch (const CLI::ParseError &error) {
        return usage_error(app, words, error);
    }
    if (help->parsed())
        return with_standard_output_checked(show_help(app, help_topic));
    if (!generate.empty()) {
        std::fputs(generated_text(app, generate).c_str(), stdout);
        return with_standard_output_checked(exit_code::done);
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
            return with_standard_output_checked(each->run());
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
