#include "report_item_list.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>

namespace rptlink::cli {

namespace {

// A sheet's fields: " ITEM SYMBOL . . . . . . . . . :  E001", the value after the colon.
constexpr std::string_view symbol_field = " ITEM SYMBOL .";
constexpr std::string_view description_field = " DESCRIPTION .";
constexpr std::string_view origin_field = " ORIGIN CODE .";  // a bulk material sheet's bulk code, "PIP 007"
// The number line above an equipment or component sheet's title: "... ITEM NO.     1 ...".
constexpr std::string_view number_label = "ITEM NO.";
// An area bulk report's item line: the origin code, the item number in columns 6 to 8, the item
// symbol from column 10 and the description up to the column rule at column 47.
constexpr std::string_view area_origins[] = {"  SD  ", "  BLD "};
constexpr std::size_t area_line_longer_than = 117, area_number_at = 6, area_number_width = 3, area_symbol_at = 10,
                      area_description_end = 47;

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A report line as the extraction examines it: without its line end and trailing blanks.
std::string_view trimmed_end(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// The leading whole number of a text after any blanks, as atoi reads it (0 when none).
int number_in(std::string_view text)
{
    text = trimmed(text);
    int number = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || number > 99'999'999)
            break;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The number of a bulk code: from its first digit on ("PIP 007" is 7).
int bulk_code_number(std::string_view code)
{
    const std::size_t digit = code.find_first_of("0123456789");
    return digit == std::string_view::npos ? 0 : number_in(code.substr(digit));
}

std::string_view field_value(std::string_view line)
{
    const std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : trimmed(line.substr(colon + 1));
}

std::string item_name(std::string_view symbol, std::string_view description)
{
    std::string name(symbol);
    if (!description.empty())
        name.append(" ").append(description);
    return name;
}

class item_collector {
public:
    void line(std::string_view line)
    {
        if (!line.empty() && line.front() == '\f') {
            finish_sheet();
            return;
        }
        if (line.starts_with(symbol_field)) {
            if (!symbol_.empty())
                finish_sheet();  // a second sheet on one page
            symbol_ = field_value(line);
        } else if (line.starts_with(description_field)) {
            if (!symbol_.empty() && description_.empty())
                description_ = field_value(line);
        } else if (line.starts_with(origin_field)) {
            if (number_ == 0)
                number_ = bulk_code_number(field_value(line));
        } else if (is_area_item_line(line)) {
            finish_sheet();
            std::string_view rest = line.substr(area_symbol_at, area_description_end - area_symbol_at);
            rest = trimmed(rest);
            const std::size_t blank = rest.find(' ');
            const std::string_view symbol = rest.substr(0, blank);
            const std::string_view description = blank == std::string_view::npos ? "" : trimmed(rest.substr(blank));
            add(number_in(line.substr(area_number_at, area_number_width)), item_name(symbol, description));
        } else if (const std::size_t at = line.find(number_label); at != std::string_view::npos) {
            finish_sheet();
            number_ = number_in(line.substr(at + number_label.size()));
        }
    }

    std::vector<std::pair<int, std::string>> finish()
    {
        finish_sheet();
        return std::move(items_);
    }

private:
    static bool is_area_item_line(std::string_view line)
    {
        if (line.size() <= area_line_longer_than)
            return false;
        for (std::string_view origin : area_origins)
            if (line.starts_with(origin))
                return true;
        return false;
    }

    void finish_sheet()
    {
        if (!symbol_.empty())
            add(number_, item_name(symbol_, description_));
        number_ = 0;
        symbol_ = description_ = {};
    }

    void add(int number, std::string name)
    {
        if (number > 0 && !name.empty() && seen_.insert(number).second)
            items_.emplace_back(number, std::move(name));
    }

    int number_ = 0;
    std::string symbol_, description_;
    std::unordered_set<int> seen_;
    std::vector<std::pair<int, std::string>> items_;
};

}  // namespace

std::vector<std::pair<int, std::string>> read_report_item_list(const std::string &report)
{
    item_collector items;
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(report.c_str(), "rb"), std::fclose);
    if (!file)
        return {};
    constexpr std::size_t block = 1 << 20;
    std::vector<char> buffer(block);
    std::size_t kept = 0;  // the piece of a line carried over from the last block
    for (;;) {
        if (buffer.size() - kept < block)
            buffer.resize(kept + block);  // a line longer than a block
        const std::size_t got = std::fread(buffer.data() + kept, 1, block, file.get());
        const std::string_view text(buffer.data(), kept + got);
        std::size_t start = 0;
        for (const char *end; (end = static_cast<const char *>(
                                   std::memchr(text.data() + start, '\n', text.size() - start))) != nullptr;) {
            const std::size_t stop = static_cast<std::size_t>(end - text.data());
            items.line(trimmed_end(text.substr(start, stop - start)));
            start = stop + 1;
        }
        if (got == 0) {
            if (start < text.size())
                items.line(trimmed_end(text.substr(start)));  // the last line, without a line end
            break;
        }
        kept = text.size() - start;
        std::memmove(buffer.data(), buffer.data() + start, kept);
    }
    return items.finish();
}

}  // namespace rptlink::cli
