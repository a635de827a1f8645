/*
 * Writes the command line's messages to standard error, with notes and details filtered by a
 * shared verbosity level, and keeps the reason when standard output fails. Each message first
 * flushes standard output, then has registered staging paths replaced by their final ones. The
 * library's messages are gathered instead, once listen_to_library() has installed the handler,
 * until a caller takes them. This state lasts for the whole run, so path names and verbosity must
 * be set before the messages they affect.
 */
#include "voice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "system.h"
#include "vrutil.h"

#if defined(_WIN32)
#include <io.h>
#define rptlink_isatty _isatty
#else
#include <unistd.h>
#define rptlink_isatty isatty
#endif

namespace rptlink::cli {

namespace {

std::vector<std::pair<std::string, std::string>> &final_names()
{
    static std::vector<std::pair<std::string, std::string>> names;
    return names;
}

int standard_output_error = 0;

void say(std::string_view line)
{
    flush_standard_output();  // what came before on standard output stays before the message
#if !defined(_WIN32)
    // A progress line that the run's parent process shows is cleared first, so that the message
    // stands on a line of its own (the progress line is drawn again below it).
    if (rptlink_isatty(2))
        std::fputs("\r\033[K", stderr);
#endif
    std::string text(line);
    // Pairs apply in the order registered. The search resumes after the inserted text, so a final
    // path that contains the staging path ("out" shown as "out/a") is not replaced again.
    for (const auto &[path, final_path] : final_names())
        for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + final_path.size()))
            text.replace(at, path.size(), final_path);
    write_text(stderr, "rptlink: " + text + "\n");
    std::fflush(stderr);
}

std::string library_said;

void gather(const char *message)
{
    // A null or blank message adds nothing; "a\n" followed by "b" gathers as "a; b".
    std::string_view text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    if (text.empty())
        return;
    if (!library_said.empty())
        library_said += "; ";
    library_said += text;
}

}  // namespace

verbosity &current_verbosity()
{
    static verbosity level = verbosity::normal;
    return level;
}

void show_in_messages_as(const std::string &path, const std::string &final_path)
{
    final_names().emplace_back(path, final_path);
}

void say_error(std::string_view line) { say(line); }

void say_note(std::string_view line)
{
    if (current_verbosity() != verbosity::quiet)
        say(line);
}

void say_detail(std::string_view line)
{
    if (current_verbosity() == verbosity::verbose)
        say(line);
}

void flush_standard_output()
{
    // Cleared so that a leftover errno is not taken for this flush's reason. Only the first
    // failure is kept.
    errno = 0;
    if (std::fflush(stdout) != 0 && standard_output_error == 0)
        standard_output_error = errno != 0 ? errno : EIO;
}

std::string standard_output_failure()
{
    // A write that failed inside a print (a long text, or CLI11's help through std::cout) left
    // its reason in errno; the flush that follows finds nothing left to write.
    const int printed = errno;
    flush_standard_output();
    // The stream's error flag decides whether output was lost, since errno alone may be left over
    // from another call.
    if (!std::ferror(stdout))
        return {};
    return system_reason(standard_output_error != 0 ? standard_output_error : printed != 0 ? printed : EIO);
}

std::string system_reason(int error_number) { return std::strerror(error_number); }

namespace {

std::string &standard_input_copy()
{
    static std::string copy;
    return copy;
}

}  // namespace

std::string in_quotes(std::string_view path)
{
    // No copy is registered at first, so without the emptiness test an empty path would match and
    // show as '-'.
    if (!path.empty() && path == standard_input_copy())
        return "'-'";
    return "'" + std::string(path) + "'";
}

void show_as_standard_input(const std::string &copy) { standard_input_copy() = copy; }

std::string shown_as_standard_input() { return standard_input_copy(); }

std::string counted(std::size_t count, std::string_view noun)
{
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

void listen_to_library() { vrutil_set_message_handler(gather); }

std::string take_library_messages()
{
    std::string said;
    said.swap(library_said);
    return said;
}

std::string with_library_messages(std::string message)
{
    // Taking the messages also forgets them, so a later failure does not repeat them.
    const std::string said = take_library_messages();
    if (!said.empty())
        message += " (the library says: " + said + ")";
    return message;
}

// Whether the line may show is settled here, so the verbosity must be set before construction.
progress_line::progress_line()
    : enabled_(rptlink_isatty(2) && current_verbosity() != verbosity::quiet), start_(std::chrono::steady_clock::now())
{
}

progress_line::~progress_line() { clear(); }

void progress_line::show(const std::function<std::string()> &text)
{
    if (!enabled_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1))
        return;
    // The line is erased before each redraw, so a shorter text leaves no tail of a longer one.
    std::fprintf(stderr, "\r\033[Krptlink: %s", text().c_str());
    std::fflush(stderr);
    shown_ = true;
}

void progress_line::clear()
{
    if (!shown_)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace rptlink::cli
