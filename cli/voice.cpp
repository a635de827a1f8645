#include "voice.h"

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

void say(std::string_view line)
{
    std::fflush(stdout);  // what came before on standard output stays before the message
    std::string text(line);
    for (const auto &[path, final_path] : final_names())
        for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + final_path.size()))
            text.replace(at, path.size(), final_path);
    write_text(stderr, "rptlink: " + text + "\n");
    std::fflush(stderr);
}

std::string library_said;

void gather(const char *message)
{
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

std::string system_reason(int error_number) { return std::strerror(error_number); }

std::string in_quotes(std::string_view path) { return "'" + std::string(path) + "'"; }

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
    const std::string said = take_library_messages();
    if (!said.empty())
        message += " (the library says: " + said + ")";
    return message;
}

progress_line::progress_line()
    : enabled_(rptlink_isatty(2) && current_verbosity() != verbosity::quiet), start_(std::chrono::steady_clock::now())
{
}

progress_line::~progress_line() { clear(); }

void progress_line::show(const std::string &text)
{
    if (!enabled_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1))
        return;
    std::fprintf(stderr, "\r\033[Krptlink: %s", text.c_str());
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
