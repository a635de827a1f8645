/*
 * Recognizes text encodings and converts between UTF-8 and the code pages, and from UTF-16 to
 * UTF-8. Each conversion passes through a code point, which append_utf8 or byte_for then writes.
 * decoded checks nothing, so utf8_to lets only text that passed is_valid_utf8 reach it, with
 * lengths from utf8_sequence_length. Plain ASCII, found quickly by ascii_prefix, skips the code
 * page conversions, as its bytes stay the same. The charset functions find and replace the label
 * in an HTML text by byte offset.
 */
#include "encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace rptlink::cli {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// length must come from utf8_sequence_length and be above 0. The bytes E2 82 AC give 0x2000 | 0x80
// | 0x2C, which is U+20AC.
char32_t decoded(std::string_view text, std::size_t at, int length)
{
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
    switch (length) {
    case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    case 4: return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    default: return byte(0);
    }
}

// c must be no surrogate and at most U+10FFFF, as nothing is checked here. U+00E9 gives 0xC0 | 3
// and 0x80 | 0x29, the bytes C3 A9.
void append_utf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The byte that stands for c in the code page, or 0 when it has none.
unsigned char byte_for(const code_page &page, char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (page.identity)
        return c <= 0xFF ? static_cast<unsigned char>(c) : 0;
    // The cast cuts c to 16 bits, so U+120AC would be found as U+20AC; the test against 0xFFFF
    // rejects that.
    const auto found = std::find(page.upper.begin(), page.upper.end(), static_cast<char16_t>(c));
    return c <= 0xFFFF && found != page.upper.end() ? static_cast<unsigned char>(0x80 + (found - page.upper.begin()))
                                                    : 0;
}

// Where the charset's value stands in an HTML text: the first "charset=" within its first 4 KB
// (a browser looks at the first 1,024 bytes), the value without its quotes.
struct charset_place {
    std::size_t at = 0, length = 0;
};
std::optional<charset_place> charset_in(std::string_view html)
{
    const std::string_view head = html.substr(0, 4096);
    // Offsets found in the lowered copy hold in html too, since lower changes ASCII letters only
    // and keeps one byte for one byte.
    std::string lowered(head);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), lower);
    std::size_t at = lowered.find("charset");
    for (; at != std::string::npos; at = lowered.find("charset", at + 7)) {
        std::size_t value = at + 7;
        while (value < lowered.size() && (lowered[value] == ' ' || lowered[value] == '\t'))
            ++value;
        if (value >= lowered.size() || lowered[value] != '=')
            continue;
        ++value;
        while (value < lowered.size() && (lowered[value] == ' ' || lowered[value] == '\t' || lowered[value] == '"' ||
                                          lowered[value] == '\''))
            ++value;
        std::size_t end = value;
        // strchr also finds the string's closing zero, so a zero byte ends the value as a quote or
        // a blank does.
        while (end < lowered.size() && std::strchr("\"' \t\r\n;>/", lowered[end]) == nullptr)
            ++end;
        // An empty value, as in charset="">, does not count, and the search goes on.
        if (end > value)
            return charset_place{value, end - value};
    }
    return std::nullopt;
}

}  // namespace

// 32 bytes at a time, then 8, then one.
std::size_t ascii_prefix(std::string_view text)
{
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    const auto word = [&](std::size_t at) {
        std::uint64_t value;
        std::memcpy(&value, text.data() + at, sizeof value);
        return value;
    };
    std::size_t at = 0;
    // A break leaves at on the start of the block that holds the first high byte, and the next
    // loop narrows it down: for a byte at 45 in a text of 100, the three loops stop at 32, 40 and
    // 45.
    for (; at + 32 <= text.size(); at += 32)
        if ((word(at) | word(at + 8) | word(at + 16) | word(at + 24)) & high_bits)
            break;
    for (; at + 8 <= text.size(); at += 8)
        if (word(at) & high_bits)
            break;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

// A label in lower case without its dashes, underscores and blanks: "ISO_8859-2" is "iso88592".
std::string folded(std::string_view label)
{
    std::string out;
    for (char c : label)
        if (c != '-' && c != '_' && c != ' ')
            out += lower(c);
    return out;
}

int utf8_sequence_length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // C0 and C1 could only begin overlong forms and 80 to BF are continuation bytes; with F5 to FF
    // they end in the else below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong form
        if (lead == 0xED)
            high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        // Reached only when the bytes so far fit: E2 82 at the text's end gives -1, but E2 28
        // gives 0 even there.
        if (at + static_cast<std::size_t>(i) >= text.size())
            return -1;
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

const code_page *code_page_named(std::string_view label)
{
    std::string name = folded(label);
    // Short forms are turned into the folded full name: "cp1252" and "1252" both become
    // "windows1252". The names that reach substr have at least four characters, so its start
    // cannot fall below 0.
    if (name == "latin1" || name == "l1")
        name = "iso88591";
    else if (name.starts_with("cp125") || (name.size() == 4 && name.starts_with("125")))
        name = "windows" + name.substr(name.size() - 4);
    for (const code_page &page : all_code_pages())
        if (folded(page.name) == name)
            return &page;
    return nullptr;
}

std::string accepted_code_pages()
{
    // Written by hand, so it has to be kept in step with all_code_pages().
    return "windows-1250 to windows-1258 (cp1250 ...), iso-8859-1 to iso-8859-16 (latin1)";
}

std::optional<text_encoding> encoding_read_for(std::string_view label)
{
    const std::string name = folded(label);
    if (name == "utf8" || name == "unicode11utf8")
        return text_encoding();
    // These labels are caught before the plain lookup, as code_page_named takes "latin1" for
    // iso-8859-1 itself.
    const code_page *page = name == "ascii" || name == "usascii" || name == "iso88591" || name == "latin1"
                                ? code_page_named("windows-1252")
                            : name == "iso88599" ? code_page_named("windows-1254")
                                                 : code_page_named(label);
    if (!page)
        return std::nullopt;
    // text_encoding keeps a pointer to the page, not a copy, and two of them are equal only when
    // they point to the same page.
    return text_encoding(*page);
}

bool is_ascii(std::string_view text) { return ascii_prefix(text) == text.size(); }

bool is_valid_utf8(std::string_view text)
{
    for (std::size_t at = ascii_prefix(text); at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            at += ascii_prefix(text.substr(at));
            continue;
        }
        const int length = utf8_sequence_length(text, at);
        if (length <= 0)
            return false;
        at += static_cast<std::size_t>(length);
    }
    return true;
}

std::string utf8_from(std::string_view text, const text_encoding &encoding)
{
    // UTF-8 is returned without a check of its bytes. Past this line page() is not null.
    if (encoding.is_utf8() || is_ascii(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (char c : text) {
        const char32_t point = encoding.page()->character(static_cast<unsigned char>(c));
        append_utf8(out, point ? point : U'\uFFFD');
    }
    return out;
}

std::string utf8_from_utf16(std::string_view bytes, bool little_endian)
{
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(little_endian ? a | (b << 8) : (a << 8) | b);
    };
    std::string out;
    // An odd last byte has no partner and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // The bound is tested before the second unit is read. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200, which is U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
}

std::string utf8_to(std::string_view utf8, const text_encoding &encoding, std::size_t *unmapped)
{
    // Past this line the text is valid, so each sequence length is above 0 and the loop below
    // moves on.
    if (encoding.is_utf8() || is_ascii(utf8) || !is_valid_utf8(utf8))
        return std::string(utf8);
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const int length = utf8_sequence_length(utf8, at);
        const unsigned char byte = byte_for(*encoding.page(), decoded(utf8, at, length));
        // The count is added to and not set to 0 first, so a caller can sum it over several texts.
        if (!byte && unmapped)
            ++*unmapped;
        out += byte ? static_cast<char>(byte) : '?';
        at += static_cast<std::size_t>(length);
    }
    return out;
}

std::optional<std::string> declared_charset(std::string_view html)
{
    const std::optional<charset_place> place = charset_in(html);
    if (!place)
        return std::nullopt;
    return std::string(html.substr(place->at, place->length));
}

std::string with_declared_charset(std::string_view html, const text_encoding &encoding)
{
    if (encoding.is_utf8())
        return std::string(html);
    // Converted first, because characters of several bytes shrink to one and offsets taken from
    // html would no longer fit. The place excludes the quotes, so charset="utf-8" becomes
    // charset="windows-1250" with its quotes kept.
    std::string text = utf8_to(html, encoding);
    if (const std::optional<charset_place> place = charset_in(text))
        text.replace(place->at, place->length, encoding.declared_name());
    return text;
}

}  // namespace rptlink::cli
