/*
 * Reads the number,name rows of a CSV item list into pairs, in file order and with duplicates
 * kept. The reader takes the file line by line and split_record cuts each line into fields, so a
 * quoted field cannot run over a line end. One malformed row rejects the whole list with an
 * exception.
 */
#include "item_list_csv.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace rptlink::cli {

namespace {

// Splits one CSV record; a quoted field may hold commas and doubled quotes.
std::vector<std::string> split_record(const std::string &line)
{
    // Starts with one empty field, so fields[0] exists for every record.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // A doubled quote stands for one: 7,"a ""b"", c" gives the fields 7 and a "b", c.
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
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace

std::vector<std::pair<int, std::string>> read_item_list_csv(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open the item list '" + path + "'");
    std::vector<std::pair<int, std::string>> items;
    std::string line;
    int row = 0;
    while (std::getline(in, line)) {
        // The header and blank lines count too, so the row in the message is the line in the file.
        ++row;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (row == 1 || line.empty())
            continue;  // the header row
        std::vector<std::string> fields = split_record(line);
        int number = 0;
        const std::string &digits = fields[0];
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The end test refuses "12a", where parsing stops after 12; empty, blank-led or
        // overflowing numbers fail too.
        if (fields.size() != 2 || error != std::errc() || end != digits.data() + digits.size())
            throw std::runtime_error("item list '" + path + "' row " + std::to_string(row) +
                                     ": expected number,name");
        items.emplace_back(number, fields[1]);
    }
    return items;
}

}  // namespace rptlink::cli
