// What the fault-injection sweeps share: the sample inputs (support/sample_inputs.h), the
// messages shown, the files a run leaves.
#ifndef RPTLINK_TESTS_FAULT_FIXTURES_H
#define RPTLINK_TESTS_FAULT_FIXTURES_H

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/fixtures.h"
#include "support/sample_inputs.h"

namespace rptlink::testing::faults {

using samples::fill_item_list;
inline const std::string &item_report_source = samples::item_report;
inline const std::string &item_page_template_source = samples::item_page_template;
inline const std::string &item_report_template_source = samples::item_report_template;
inline const std::string &contents_report_source = samples::contents_report;
inline const std::string &contract_report_source = samples::contract_report;

inline bool has_message(const message_capture &capture, std::string_view text)
{
    const auto &shown = capture.messages();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
}

// Every message shown is one of these.
inline ::testing::AssertionResult only_messages(const message_capture &capture,
                                                std::initializer_list<std::string_view> allowed)
{
    for (const std::string &message : capture.messages())
        if (std::find(allowed.begin(), allowed.end(), message) == allowed.end())
            return ::testing::AssertionFailure() << "unexpected message \"" << message << "\"";
    return ::testing::AssertionSuccess();
}

// The names in a directory that the pattern does not admit.
template <typename Admits>
std::vector<std::string> stray_files(const std::filesystem::path &directory, Admits admits)
{
    std::vector<std::string> stray;
    for (const std::string &name : directory_entries(directory))
        if (!admits(name))
            stray.push_back(name);
    return stray;
}

// The name of the file whose removal a run had refused: the call could only leave it behind,
// under its own name. Empty when the failed request was none.
inline std::string removal_refused(const std::string &failed, const std::string &path)
{
    return failed == "remove" ? std::filesystem::path(path).filename().string() : std::string();
}

// Two texts alike; when not, where they part, with a little of each around it.
inline ::testing::AssertionResult same_text(std::string_view actual, std::string_view expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const std::size_t from = at > 40 ? at - 40 : 0;
    return ::testing::AssertionFailure() << "the texts (" << actual.size() << " and " << expected.size()
                                         << " bytes) part at byte " << at << ":\n  "
                                         << ::testing::PrintToString(std::string(actual.substr(from, 100)))
                                         << "\nwhere the expected text has\n  "
                                         << ::testing::PrintToString(std::string(expected.substr(from, 100)));
}

// Every file of a directory with its bytes.
inline std::map<std::string, std::string> directory_files(const std::filesystem::path &directory)
{
    std::map<std::string, std::string> files;
    for (const std::string &name : directory_entries(directory))
        files[name] = read_file((directory / name).string());
    return files;
}

// A fresh, empty directory at path.
inline void empty_directory(const std::filesystem::path &path)
{
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

}  // namespace rptlink::testing::faults

#endif
