// rptlink scan: the scanners walked call by call, which shows how a report is cut.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "files.h"
#include "host.h"
#include "rptlink/rptlink.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

// The page texts are allocated by the library and have to go back through its own function, not
// delete or free. unique_ptr does not call this for a null pointer, so a failed call needs no
// special care.
struct page_text_deleter {
    void operator()(char *text) const { ruxext_free_item_page(text); }
};
using page_text = std::unique_ptr<char, page_text_deleter>;

// A text without a line break comes back whole, because substr accepts npos as the length.
std::string first_line(const std::string &text) { return text.substr(0, text.find('\n')); }

class scan_command : public command {
public:
    const char *name() const override { return "scan"; }
    const char *summary() const override
    {
        return "Walk a report call by call: an item report's sheets or bulk runs, a project report's item pages";
    }
    void declare(CLI::App &app) override
    {
        app.add_option("WHAT", what_, "sheets, bulks or project")
            ->required()
            ->check(CLI::Validator(
                [](std::string &value) -> std::string {
                    // run() compares against these same words and treats whatever is neither
                    // "sheets" nor "bulks" as the project walk. A word added here alone would
                    // therefore be accepted and scanned as a project report.
                    const std::vector<std::string> walks{"sheets", "bulks", "project"};
                    if (std::find(walks.begin(), walks.end(), value) != walks.end())
                        return {};
                    // CLI11 takes an empty result as acceptance and other text as the error to
                    // show. The suggestion is left out when no word is close enough.
                    const std::string closest = closest_word(value, walks);
                    return in_quotes(value) + " is none of sheets, bulks, project" +
                           (closest.empty() ? std::string() : ": did you mean " + in_quotes(closest) + "?");
                },
                "sheets|bulks|project"));
        app.add_option("REPORT", report_, "The report ('-': standard input)")->required();
        add_item_list_option(app, items_);
    }
    int run() override
    {
        require_input_file(report_, "report");
        const std::string path = report_ == "-" ? standard_input_as_file("report.txt") : report_;
        refuse_empty_report(path, report_);
        // Lives for the whole walk, since the bulks branch hands its item list to the library on
        // every round.
        const host_lists lists(items_, std::nullopt);
        const char *report = path.c_str();
        // The position is read and advanced by the library: what one call leaves in it is where
        // the next begins, from 0 on. It must not be reset or changed between calls.
        int position = 0, kind = 0, calls = 0;
        for (;;) {
            const int start = position;
            // The number and the text buffer are made anew each round, so a call that leaves one
            // unfilled shows 0 or an empty text and not the values of the item before.
            unsigned int number = 0;
            char text_buffer[RPTLINK_DIRECT_TEXT_SIZE] = "";
            page_text text;
            if (what_ == "sheets")
                text.reset(Get_ItemPage_and_Direct_many(report, text_buffer, &position, &number, 0, &kind));
            else if (what_ == "bulks")
                text.reset(Get_Item_Bulks(report, &position, &number, 0, lists.items()));
            else
                text.reset(RUVGetNextItemPageAndComp(report, &position, text_buffer, &number, &kind));
            // Null means the call failed. The message gives the saved start, because the call may
            // already have moved the position.
            if (!text)
                throw failure(exit_code::failed, with_library_messages("the scan of " + in_quotes(report_) +
                                                                       " failed at position " + std::to_string(start)));
            // A text that is exactly "1" marks the end of the report; a page that merely begins
            // with that digit does not match. This test comes before the count, so the closing
            // call is not counted, and before the progress check, so it may leave the position
            // where it was.
            if (std::string_view(text.get()) == "1")
                break;
            ++calls;
            // The direct text can have several lines, and its first alone is shown to keep one
            // output line per item. The length is in bytes, up to the terminating NUL.
            if (what_ == "sheets")
                std::printf("item %u\tkind %d\tat %d\tlength %zu\tdirect %s\n", number, kind, start,
                            std::strlen(text.get()), first_line(text_buffer).c_str());
            else if (what_ == "bulks")
                std::printf("item %u\tat %d\tlength %zu\n", number, start, std::strlen(text.get()));
            else
                std::printf("item %u\tkind %d\tat %d\tlength %zu\tcomponent %s\n", number, kind, start,
                            std::strlen(text.get()), text_buffer);
            // A call that returns a page but leaves the position alone would return it again
            // forever. If a call starts at 5120 and ends at 5120, its line is printed and the scan
            // then fails.
            if (position == start)
                throw failure(exit_code::failed, "the scan of " + in_quotes(report_) + " makes no progress at position " +
                                                     std::to_string(start));
        }
        // Where the walk ended: a host goes on from there (the rest of the report after the listing).
        const char *unit = what_ == "sheets" ? "sheets" : what_ == "bulks" ? "bulk runs" : "pages";
        std::printf("%d %s, ending at %d\n", calls, unit, position);
        flush_standard_output();
        return exit_code::done;
    }

private:
    std::string what_, report_;
    std::optional<std::string> items_;
};

}  // namespace

std::unique_ptr<command> make_scan_command() { return std::make_unique<scan_command>(); }

}  // namespace rptlink::cli
