/*
 * Maps a text to its anchor name one character for one, so the result is always as long as the
 * text. The std::string functions share one appending loop, and the C export applies the same
 * character mapping straight to the caller's buffer.
 */
#include "anchor_names.h"

#include <cstring>

#include "export_guard.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

char anchor_character(char c)
{
    switch (c) {
    case ' ':
        return '_';
    case '#':
        return '$';
    default:
        return c;
    }
}

}  // namespace

std::string anchor_base(std::string_view text)
{
    std::string anchor;
    append_anchor_base(anchor, text);
    return anchor;
}

void append_anchor_base(std::string &out, std::string_view text)
{
    // Conversion starts here, so blanks and "#" already in out stay as they are.
    const std::size_t start = out.size();
    out.append(text);
    for (std::size_t i = start; i < out.size(); ++i)
        out[i] = anchor_character(out[i]);
}

}  // namespace rptlink

extern "C" RPTLINK_API unsigned int change_space_to_uscore(const char *text, char *out)
{
    if (!out)
        return 0;
    if (!text) {
        out[0] = '\0';
        return 0;
    }
    // Converted in place into the caller's buffer, which holds the text's length + 1.
    std::size_t length = std::strlen(text);
    // Each character is read before its own place is written, so text and out may be the same
    // buffer.
    for (std::size_t i = 0; i < length; ++i)
        out[i] = rptlink::anchor_character(text[i]);
    out[length] = '\0';
    return static_cast<unsigned int>(length);
}
