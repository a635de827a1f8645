// How the command line speaks: one line per error, "rptlink: <what>: <why>", notes that -q
// silences, details that -v adds, progress on a terminal, and the exit codes.
#ifndef RPTLINK_CLI_VOICE_H
#define RPTLINK_CLI_VOICE_H

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rptlink::cli {

// The exit codes, as --help and the README list them.
namespace exit_code {
inline constexpr int done = 0;
inline constexpr int failed = 1;       // a conversion failed, or an input is not what the command needs
inline constexpr int usage = 2;        // the command line is wrong
inline constexpr int no_input = 3;     // an input is missing, unreadable or a folder
inline constexpr int interrupted = 130;  // SIGINT (Ctrl-C)
inline constexpr int terminated = 143;   // SIGTERM (Ctrl-Break on Windows)
}  // namespace exit_code

// A failure of a command: its one-line message (without the "rptlink: " prefix) and exit code.
struct failure : std::runtime_error {
    failure(int code, const std::string &message) : std::runtime_error(message), exit_code(code) {}
    int exit_code;
};

enum class verbosity { quiet, normal, verbose };
verbosity &current_verbosity();

// "rptlink: <line>" on standard error: always for errors, unless -q for notes, with -v for details.
void say_error(std::string_view line);
void say_note(std::string_view line);
void say_detail(std::string_view line);

// Messages name what lies in a staging folder by where it goes when the folder is moved into
// place: path (the staging folder's) is shown as final_path.
void show_in_messages_as(const std::string &path, const std::string &final_path);

// Flushes standard output, keeping the reason of the first write there that failed (a full
// device); standard_output_failure(), called right after the printing, is that reason when
// something printed was lost, else empty.
void flush_standard_output();
std::string standard_output_failure();

// The system's reason for an errno value ("No such file or directory").
std::string system_reason(int error_number);

// A path as messages show it: in single quotes. The copy of standard input that a run keeps for
// the library (named once it is made) is shown as the user named it: '-'.
std::string in_quotes(std::string_view path);
void show_as_standard_input(const std::string &copy);
// The copy that messages show as '-', or empty (a job's child process on Windows is told it).
std::string shown_as_standard_input();

// A count with its noun: "1 report", "3 reports".
std::string counted(std::size_t count, std::string_view noun);

// The library's messages (through the utility library's handler) are gathered while a call
// runs; take_library_messages() hands them out joined by "; " and forgets them.
void listen_to_library();
std::string take_library_messages();
// A failure's message with what the library said, when it said anything.
std::string with_library_messages(std::string message);

// A line rewritten in place on standard error when it is a terminal and not -q, shown only after
// the job has run for about a second, and cleared when done.
class progress_line {
public:
    progress_line();
    ~progress_line();
    progress_line(const progress_line &) = delete;
    progress_line &operator=(const progress_line &) = delete;
    // text() is asked only when the line is shown, so that what it looks into (a staging folder)
    // is looked into only then.
    void show(const std::function<std::string()> &text);
    void clear();

private:
    bool enabled_ = false;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace rptlink::cli

#endif
