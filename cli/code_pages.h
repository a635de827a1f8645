// The single-byte code pages a report may be written in: Windows 1250 to 1258 and ISO-8859-1 to
// -16, each its upper half (bytes 0x80 to 0xFF) as Unicode code points. The lower half is ASCII
// in every one of them. The tables are written by tools/make-code-pages.
#ifndef RPTLINK_CLI_CODE_PAGES_H
#define RPTLINK_CLI_CODE_PAGES_H

#include <array>
#include <cstddef>
#include <string_view>

namespace rptlink::cli {

struct code_page {
    std::string_view name;               // as a document declares it: "windows-1252"
    std::array<char16_t, 128> upper{};   // 0: the byte stands for no character
    bool identity = false;               // ISO-8859-1: every byte is the code point of its value

    // The code point a byte stands for, 0 for none.
    char32_t character(unsigned char byte) const
    {
        return byte < 0x80 || identity ? byte : upper[byte - 0x80];
    }
};

inline constexpr std::size_t code_page_count = 24;

const std::array<code_page, code_page_count> &all_code_pages();

}  // namespace rptlink::cli

#endif
