#include "item_list_csv.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "encoding.h"

namespace rptlink::cli {

namespace {

// Splits one CSV record; a quoted field may hold separators and doubled quotes.
std::vector<std::string> split_record(std::string_view line, char separator)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The same for a record without quotes, the fields as pieces of the line: false for a record
// with quotes.
bool split_plain_record(std::string_view line, char separator, std::vector<std::string_view> &fields)
{
    if (line.find('"') != std::string_view::npos)
        return false;
    fields.clear();
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

// The row that first held each item number, in a table of open addressing at most half full.
class rows_of_numbers {
public:
    // Room for numbers (the rows of a file) without growing.
    explicit rows_of_numbers(std::size_t numbers)
    {
        std::size_t slots = 1024;
        while (slots < 2 * numbers + 2)
            slots *= 2;
        slots_.assign(slots, {0, 0});
    }
    // The row that holds the number already, or 0 when this one is the first.
    int earlier_or_add(int number, int row)
    {
        if (2 * (held_ + 1) > slots_.size())
            grow();
        auto &[held, held_row] = slots_[slot_of(number)];
        if (held_row != 0)
            return held_row;
        held = number;
        held_row = row;
        ++held_;
        return 0;
    }

private:
    // The slot that holds the number, or the free slot where it goes.
    std::size_t slot_of(int number) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = (static_cast<std::uint32_t>(number) * 0x9E3779B9u) & mask;
        while (slots_[at].second != 0 && slots_[at].first != number)
            at = (at + 1) & mask;
        return at;
    }
    void grow()
    {
        std::vector<std::pair<int, int>> held = std::move(slots_);
        slots_.assign(std::max<std::size_t>(1024, 2 * held.size()), {0, 0});
        for (const auto &entry : held)
            if (entry.second != 0)
                slots_[slot_of(entry.first)] = entry;
    }
    std::vector<std::pair<int, int>> slots_;  // number and row (from 1), row 0 when free
    std::size_t held_ = 0;
};

// All that a stream holds: a file of a known size in one read, a pipe or device block by block.
std::string whole_text_of(std::ifstream &in)
{
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in.gcount() < size)
            return bytes;  // it ended early, as it stands
    }
    in.clear();
    for (std::array<char, 1 << 16> block; in.read(block.data(), block.size()) || in.gcount() > 0;)
        bytes.append(block.data(), static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool blank(std::string_view field)
{
    return field.find_first_not_of(" \t") == std::string_view::npos;
}

// The file's text in UTF-8, and what it was read as.
std::pair<std::string, std::string> text_in_utf8(const std::string &path, std::string bytes, const code_page &otherwise)
{
    const std::string_view text(bytes);
    if (text.starts_with("\xEF\xBB\xBF"))
        return {bytes.substr(3), "UTF-8 with a byte order mark"};
    if (text.starts_with("\xFF\xFE"))
        return {utf8_from_utf16(text.substr(2), true), "UTF-16LE"};
    if (text.starts_with("\xFE\xFF"))
        return {utf8_from_utf16(text.substr(2), false), "UTF-16BE"};
    const std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos) {
        // UTF-16 without its mark: the ASCII characters' high bytes are zero, all at odd or all
        // at even offsets.
        std::size_t at_odd = 0, at_even = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\0')
                ++(i % 2 ? at_odd : at_even);
        if (text.size() % 2 == 0 && (at_odd == 0) != (at_even == 0))
            return at_even == 0 ? std::pair{utf8_from_utf16(text, true), std::string("UTF-16LE")}
                                : std::pair{utf8_from_utf16(text, false), std::string("UTF-16BE")};
        throw std::runtime_error("'" + path + "' is not an item list: it holds a NUL byte at offset " +
                                 std::to_string(zero) + " (a CSV file of number,name rows under a header row)");
    }
    if (is_valid_utf8(text))
        return {std::move(bytes), "UTF-8"};
    return {utf8_from(text, text_encoding(otherwise)), std::string(otherwise.name)};
}

// The separator of the header row: the one of tab, semicolon and comma that stands in it most
// often outside quotes (a comma when none does).
char separator_of(std::string_view header)
{
    std::map<char, int> counts{{'\t', 0}, {';', 0}, {',', 0}};
    bool quoted = false;
    for (char c : header) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && counts.count(c))
            ++counts[c];
    }
    char best = ',';
    for (char c : {';', '\t'})
        if (counts[c] > counts[best])
            best = c;
    return best;
}

std::optional<int> whole_number(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    field = field.substr(first, field.find_last_not_of(" \t") - first + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return number;
}

std::string shown(std::string_view line)
{
    return line.size() > 40 ? std::string(line.substr(0, 40)) + "..." : std::string(line);
}

}  // namespace

const char *separator_name(char separator)
{
    return separator == '\t' ? "tab" : separator == ';' ? "semicolon" : "comma";
}

item_list_file read_item_list(const std::string &path, const code_page &otherwise)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open the item list '" + path + "'");
    std::string bytes = whole_text_of(in);
    item_list_file list;
    std::string text;
    std::tie(text, list.encoding) = text_in_utf8(path, std::move(bytes), otherwise);

    const auto how_read = [&list] {
        return list.encoding == "UTF-8" && list.separator == ','
                   ? std::string()
                   : std::string(" (read as ") + list.encoding + ", " + separator_name(list.separator) + "-separated)";
    };
    // Room for a row a line (up to a million: a file of blank lines takes no more than before).
    const auto lines = std::min<std::size_t>(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
                                             std::size_t{1} << 20);
    list.items.reserve(lines);
    rows_of_numbers row_of_number(lines);
    std::vector<std::string_view> plain;
    bool header_seen = false;
    int row = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++row;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (blank(line))
            continue;
        if (!header_seen) {
            header_seen = true;
            list.separator = separator_of(line);
            // A first row that starts with a whole number is an item: the list has no header.
            if (!whole_number(split_record(line, list.separator)[0]))
                continue;
        }
        std::vector<std::string> quoted;
        if (!split_plain_record(line, list.separator, plain)) {
            quoted = split_record(line, list.separator);
            plain.assign(quoted.begin(), quoted.end());
        }
        std::vector<std::string_view> &fields = plain;
        while (fields.size() > 2 && blank(fields.back()))
            fields.pop_back();  // the empty columns a spreadsheet writes after the name
        if (std::all_of(fields.begin(), fields.end(), [](std::string_view field) { return blank(field); }))
            continue;  // a row of empty columns
        const std::optional<int> number = whole_number(fields[0]);
        if (fields.size() != 2 || !number) {
            const std::string form = std::string("number") + list.separator + "name";
            if (list.items.empty())
                throw std::runtime_error("'" + path + "' is not an item list: its row " + std::to_string(row) +
                                         " is not " + (list.separator == '\t' ? "number<tab>name" : form) + " but '" +
                                         shown(line) + "'" + how_read());
            throw std::runtime_error("item list '" + path + "' row " + std::to_string(row) + ": expected " +
                                     (list.separator == '\t' ? "number<tab>name" : form) + how_read());
        }
        if (const int earlier = row_of_number.earlier_or_add(*number, row))
            throw std::runtime_error("item list '" + path + "' rows " + std::to_string(earlier) + " and " +
                                     std::to_string(row) + " both hold item " + std::to_string(*number));
        list.items.emplace_back(*number, std::string(fields[1]));
    }
    return list;
}

std::vector<std::pair<int, std::string>> read_item_list_csv(const std::string &path)
{
    return read_item_list(path, *code_page_named(default_code_page)).items;
}

}  // namespace rptlink::cli
