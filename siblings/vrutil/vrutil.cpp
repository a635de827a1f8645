// The utility library stand-in: messages through a replaceable handler, blank trimming,
// initial capitals, extraction of a column range and the local time text.
#include "vrutil.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

void write_to_standard_error(const char *message)
{
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// The handler lives in a static local that is set up on first use. It is returned by reference, so
// vrutil_set_message_handler() assigns to the same variable that m_printf() calls through.
vrutil_message_handler &message_handler()
{
    static vrutil_message_handler handler = write_to_standard_error;
    return handler;
}

std::size_t length_without_line_end(const char *text)
{
    // At most one line end comes off: "a\n\n" keeps length 2. A '\r' is dropped only in front of a
    // removed '\n', so a lone trailing '\r' still counts.
    std::size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '\n') {
        --length;
        if (length > 0 && text[length - 1] == '\r')
            --length;
    }
    return length;
}

std::size_t length_without_trailing_blanks(const char *text)
{
    std::size_t length = length_without_line_end(text);
    // Only spaces count as blanks here, so a tab stops the loop. "ab  \r\n" gives 4 without its
    // line end, then 2.
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

bool is_small_letter(char c) { return c >= 'a' && c <= 'z'; }
bool is_capital_letter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

extern "C" {

void m_printf(const char *format, ...)
{
    if (!format)
        return;
    try {
        std::va_list arguments;
        va_start(arguments, format);
        // The measuring pass uses up the argument list it is given, so it gets a copy and the
        // second pass can still read the original.
        std::va_list measuring;
        va_copy(measuring, arguments);
        int length = std::vsnprintf(nullptr, 0, format, measuring);
        va_end(measuring);
        std::string message;
        // An empty result or a formatting error leaves the message empty, and the handler is still
        // called with "".
        if (length > 0) {
            // The extra place is for the NUL that vsnprintf writes; the second resize takes it off
            // again.
            message.resize(static_cast<std::size_t>(length) + 1);
            std::vsnprintf(message.data(), message.size(), format, arguments);
            message.resize(static_cast<std::size_t>(length));
        }
        va_end(arguments);
        message_handler()(message.c_str());
    } catch (...) {
    }
}

void vrutil_set_message_handler(vrutil_message_handler handler)
{
    // A null handler brings back the output to standard error, so m_printf() can call through the
    // handler unchecked.
    message_handler() = handler ? handler : write_to_standard_error;
}

void str_del_blanks_trailing(char *text)
{
    if (text)
        text[length_without_trailing_blanks(text)] = '\0';
}

void str_del_blanks(char *text)
{
    if (!text)
        return;
    std::size_t length = length_without_trailing_blanks(text);
    std::size_t first = 0;
    while (first < length && text[first] == ' ')
        ++first;
    // Source and target overlap, hence memmove. For "  ab \n" length is 4 and first is 2, so two
    // bytes move to the front. A text of blanks alone has length 0 and becomes empty.
    std::memmove(text, text + first, length - first);
    text[length - first] = '\0';
}

void to_init_caps(char *text)
{
    if (!text)
        return;
    for (const char *c = text; *c; ++c)
        if (is_small_letter(*c))
            return;  // already written in mixed case
    bool word_start = true;
    for (char *c = text; *c; ++c) {
        if (*c == ' ') {
            word_start = true;
            continue;
        }
        // Only a space starts a new word: "NET SALES-TAX" becomes "Net Sales-tax". A digit counts
        // as a word's first character, so "3RD" becomes "3rd".
        if (!word_start && is_capital_letter(*c))
            *c = static_cast<char>(*c - 'A' + 'a');
        word_start = false;
    }
}

void do_str_extract(const char *source, int from, int to, char *destination)
{
    if (!destination)
        return;
    // Emptied before the range is checked, so a rejected range or a start behind the text's end
    // yields an empty text.
    destination[0] = '\0';
    if (!source || from < 0 || to < from)
        return;
    std::size_t length = std::strlen(source);
    std::size_t first = static_cast<std::size_t>(from);
    if (first >= length)
        return;
    // Both columns count from 0 and are included: 2 to 3 of "abcdef" gives min(6, 4) - 2 = 2
    // characters, "cd". The conversion comes before the + 1 so that the largest int does not
    // overflow.
    std::size_t count = std::min(length, static_cast<std::size_t>(to) + 1) - first;
    std::memcpy(destination, source + first, count);
    destination[count] = '\0';
}

void timefunc_get_local_time(char *buffer)
{
    if (!buffer)
        return;
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    bool fixed_instant = false;
    if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char *end = nullptr;
        long long seconds = std::strtoll(epoch, &end, 10);
        // The variable counts only when the number reaches to its end; with other characters
        // behind it the current time stays in use.
        if (end && *end == '\0') {
            now = static_cast<std::time_t>(seconds);
            fixed_instant = true;
        }
    }
    // A fixed instant is shown in universal time, so that pages reproduce on any machine.
#if defined(_WIN32)
    bool converted = (fixed_instant ? gmtime_s(&parts, &now) : localtime_s(&parts, &now)) == 0;
#else
    bool converted = (fixed_instant ? gmtime_r(&now, &parts) : localtime_r(&now, &parts)) != nullptr;
#endif
    // The caller's buffer must hold 512 bytes. When the conversion or the formatting fails it
    // receives an empty text.
    if (!converted || std::strftime(buffer, 512, "%Y-%m-%d %H:%M:%S", &parts) == 0)
        buffer[0] = '\0';
}

}  // extern "C"
