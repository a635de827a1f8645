// Text encodings: each conversion has one, the report's. The library copies a report's bytes as
// they stand (its columns are counted in bytes), so the command line finds what the report is
// written in, declares that in the documents and pages it writes from its built-in templates,
// and converts what it adds (the item list's names, the display names) into it. Texts inside
// the command line (the item list as read, index.html, messages) are UTF-8.
#ifndef RPTLINK_CLI_ENCODING_H
#define RPTLINK_CLI_ENCODING_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "code_pages.h"

namespace rptlink::cli {

// UTF-8, or one of the code pages.
class text_encoding {
public:
    text_encoding() = default;  // UTF-8
    explicit text_encoding(const code_page &page) : page_(&page) {}
    bool is_utf8() const { return page_ == nullptr; }
    const code_page *page() const { return page_; }
    // As messages name it, and as a document declares it.
    std::string_view name() const { return page_ ? page_->name : "UTF-8"; }
    std::string_view declared_name() const { return page_ ? page_->name : "utf-8"; }
    bool operator==(const text_encoding &other) const = default;

private:
    const code_page *page_ = nullptr;
};

// The code page a label names ("windows-1252", "cp1252", "iso-8859-2", "latin1"; any case), or
// nullptr.
const code_page *code_page_named(std::string_view label);
// The code page that --encoding names when a text is not UTF-8.
inline constexpr std::string_view default_code_page = "windows-1252";
// What --encoding accepts, for its help and its error.
std::string accepted_code_pages();

// The encoding a document's charset label makes a browser read it in: UTF-8 for "utf-8", the
// code page for its label; browsers read "iso-8859-1", "latin1" and "ascii" as windows-1252 and
// "iso-8859-9" as windows-1254, and so does this. nullopt for a label of another encoding.
std::optional<text_encoding> encoding_read_for(std::string_view label);

bool is_ascii(std::string_view text);
bool is_valid_utf8(std::string_view text);
// The length of the text's leading plain ASCII: the offset of its first byte at or above 0x80,
// the whole text when it has none.
std::size_t ascii_prefix(std::string_view text);
// The length of the UTF-8 sequence that starts at text[at] when it is whole and valid, else 0;
// a sequence cut by the text's end gives -1.
int utf8_sequence_length(std::string_view text, std::size_t at);

// A text of the encoding in UTF-8; a byte that stands for no character becomes U+FFFD.
std::string utf8_from(std::string_view text, const text_encoding &encoding);
// A UTF-16 text (without its byte order mark) in UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::string_view bytes, bool little_endian);
// A UTF-8 text in the encoding; a character the code page lacks becomes '?', counted in
// *unmapped when given. A text that is not UTF-8 is taken as it stands.
std::string utf8_to(std::string_view utf8, const text_encoding &encoding, std::size_t *unmapped = nullptr);

// What a report's text is written in: UTF-8 when all of it is valid UTF-8 (plain ASCII is),
// else the code page given. A large report is read in parts side by side up to its first byte
// beyond ASCII (parts: 0 for as many as its size takes).
struct report_text {
    text_encoding encoding;
    bool ascii = true;  // plain ASCII: it reads the same in every encoding here
};
report_text report_text_of(const std::string &path, const code_page &otherwise, std::size_t parts = 0);

// The charset that an HTML text declares near its start (<meta charset="..."> or a content type
// with "charset="), as written; nullopt when it declares none.
std::optional<std::string> declared_charset(std::string_view html);

// The text with its declared charset replaced by the encoding's (the value of its first
// declaration); as it stands when it declares none.
std::string with_declared_charset(std::string_view html, const text_encoding &encoding);

}  // namespace rptlink::cli

#endif
