// rptlink kind FILE...: each file's document kind code, and for a file that is no document,
// what kind of report its text is.
#include <cstdio>

#include "command.h"
#include "files.h"
#include "encoding.h"
#include "host.h"
#include "rptlink/rptlink.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

const char *document_meaning(int kind)
{
    switch (kind) {
    case RPTLINK_DOCUMENT_ITEM_REPORT: return "item report document";
    case RPTLINK_DOCUMENT_PROJECT_REPORT: return "project report document or project item page";
    case RPTLINK_DOCUMENT_VOT_ONE_FILE: return "report document of kind VOT in one file";
    case RPTLINK_DOCUMENT_VOT_MANY_FILES: return "report document of kind VOT in several files";
    case RPTLINK_DOCUMENT_UNKNOWN: return "no document marker on the first line";
    default: return "cannot be read (missing or empty)";
    }
}

class kind_command : public command {
public:
    const char *name() const override { return "kind"; }
    const char *summary() const override
    {
        return "Tell each file's document kind from its first line, and a report's kind from its text";
    }
    void declare(CLI::App &app) override
    {
        app.add_option("FILE", files_, "Files to examine ('-': standard input)")->required();
        add_encoding_option(app, encoding_);
    }
    int run() override
    {
        refuse_standard_input_twice(files_);
        int code = exit_code::done;
        for (const std::string &file : files_) {
            try {
                require_input_file(file, "file");
            } catch (const failure &error) {
                std::printf("%s: %d %s\n", file.c_str(), RPTLINK_DOCUMENT_UNREADABLE,
                            document_meaning(RPTLINK_DOCUMENT_UNREADABLE));
                say_error(error.what());
                code = exit_code::no_input;
                continue;
            }
            const std::string path = file == "-" ? standard_input_as_file("standard-input") : file;
            const int kind = get_qor_report_file_type(path.c_str());
            std::printf("%s: %d %s", file.c_str(), kind, document_meaning(kind));
            if (kind == RPTLINK_DOCUMENT_UNKNOWN) {
                const report_kind text = tell_report_kind(path);
                if (text == report_kind::item || text == report_kind::project_part || is_project(text))
                    std::printf(": %s, text in %s", report_kind_name(text),
                                std::string(report_text_of(path, *code_page_named(encoding_)).encoding.name()).c_str());
                else if (text == report_kind::document)
                    std::printf(": HTML, not a report");
            }
            std::printf("\n");
            if (kind == RPTLINK_DOCUMENT_UNREADABLE) {
                code = exit_code::no_input;
                try {
                    refuse_empty_report(path, file);
                } catch (const failure &error) {
                    say_error(error.what());
                }
            }
        }
        flush_standard_output();
        return code;
    }

private:
    std::vector<std::string> files_;
    std::string encoding_{default_code_page};
};

}  // namespace

std::unique_ptr<command> make_kind_command() { return std::make_unique<kind_command>(); }

}  // namespace rptlink::cli
