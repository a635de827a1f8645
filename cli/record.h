// What a job's child process hands back: lines of tab-separated fields, each field with its
// backslashes, tabs and line ends escaped.
#ifndef RPTLINK_CLI_RECORD_H
#define RPTLINK_CLI_RECORD_H

#include <string>
#include <string_view>
#include <vector>

namespace rptlink::cli {

inline void add_field(std::string &record, std::string_view field)
{
    if (!record.empty() && record.back() != '\n')
        record += '\t';
    for (char c : field) {
        if (c == '\\')
            record += "\\\\";
        else if (c == '\t')
            record += "\\t";
        else if (c == '\n')
            record += "\\n";
        else
            record += c;
    }
}

inline void end_line(std::string &record) { record += '\n'; }

// The lines of a record, each split into its fields.
inline std::vector<std::vector<std::string>> read_record(std::string_view record)
{
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        if (c == '\\' && i + 1 < record.size()) {
            const char next = record[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\n') {
            lines.push_back(std::move(fields));
            fields.assign(1, std::string());
        } else {
            fields.back() += c;
        }
    }
    return lines;
}

}  // namespace rptlink::cli

#endif
