// rptlink item-doc: an item report as one HTML document with a links table.
#include <cstdio>

#include "command.h"
#include "files.h"
#include "host.h"
#include "jobs.h"
#include "record.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

// The conversion in a job of its own (report, template, document, item list, object database,
// legacy, code page): its record is the counts of linked items.
const job_work write_document{"item-doc", [](const std::vector<std::string> &arguments) {
                                  const std::string &report = arguments.at(0);
                                  const std::optional<std::string> chosen_template = optional_of(arguments.at(1));
                                  const host_lists &lists = held_to_the_end<host_lists>(
                                      optional_of(arguments.at(3)), optional_of(arguments.at(4)), report,
                                      conversion_text_request{report, arguments.at(6), chosen_template});
                                  const link_counts counts = write_item_document(
                                      report, chosen_template, arguments.at(2), lists, flag_of(arguments.at(5)));
                                  lists.say_where_items_came_from();
                                  std::string record;
                                  for (std::size_t count : {counts.design_data, counts.summary, counts.bulk,
                                                            counts.pages, counts.bulk_blocks})
                                      add_field(record, std::to_string(count));
                                  end_line(record);
                                  return record;
                              }};

class item_doc_command : public command {
public:
    const char *name() const override { return "item-doc"; }
    const char *summary() const override { return "Write an item report as one HTML document with a links table"; }
    void declare(CLI::App &app) override
    {
        options_.declare(app, "The item report ('-': standard input)", "item-report HTML template");
        app.add_flag("--legacy", legacy_,
                     "Use the earlier conversion (anchors ITEM<number>, BULK<number>; needs a template of its own, -t)")
            ->excludes("--object-db");
    }
    int run() override
    {
        if (legacy_ && !template_)
            throw failure(exit_code::usage, "--legacy needs a template written for the earlier conversion: name it "
                                            "with -t (the built-in template's links would all be broken)");
        const std::string report = options_.check();
        refuse_empty_report(report, report_);
        require_item_report(report, name());

        const std::string folder = document_ == "-" ? "" : parent_folder_of(document_);
        progress_line progress;
        const job conversion{&write_document,
                             {report, optional_argument(template_), document_, optional_argument(items_),
                              optional_argument(object_db_), flag_argument(legacy_), options_.encoding},
                             {folder.empty() ? std::string(".") : folder}};
        const std::string record = run_job(conversion, [&] {
            if (folder.empty())
                return;
            progress.show(
                [&] { return report_ + ": " + std::to_string(look_into_staging(folder, true).bytes / 1000000) + " MB written"; });
        });
        progress.clear();
        const auto fields = read_record(record).at(0);
        std::string counts = legacy_ ? fields.at(3) + " items with item pages, " + fields.at(4) +
                                           " items with bulk blocks"
                                     : fields.at(0) + " items with design data, " + fields.at(1) +
                                           " items with summary blocks, " + fields.at(2) + " items with detailed bulks";
        if (is_standard_output(document_)) {
            say_note(counts);
        } else if (current_verbosity() != verbosity::quiet) {
            std::printf("%s\ndocument written to %s\n", counts.c_str(), document_.c_str());
            flush_standard_output();
        }
        return exit_code::done;
    }

private:
    document_options options_;
    const std::string &report_ = options_.report, &document_ = options_.document;
    const std::optional<std::string> &template_ = options_.template_path, &items_ = options_.items,
                                     &object_db_ = options_.object_db;
    bool legacy_ = false;
};

}  // namespace

std::unique_ptr<command> make_item_doc_command() { return std::make_unique<item_doc_command>(); }

}  // namespace rptlink::cli
