// The files of one whole-report conversion: the report and the template read, the document
// and the scratch body file "ruxleaf.rrr" beside it written. The report text with its anchors
// goes to the body file first and follows the links table into the document at the end.
#ifndef RPTLINK_ITEM_DOCUMENT_DOCUMENT_FILES_H
#define RPTLINK_ITEM_DOCUMENT_DOCUMENT_FILES_H

#include <optional>
#include <string>
#include <string_view>

#include "frame/files.h"
#include "frame/line_reader.h"

namespace rptlink {

// "ruxleaf.rrr" in the directory of the document: the document's path up to its last
// separator, or the current directory.
std::string body_file_path(std::string_view document_path);

struct document_files {
    line_reader report;
    output_file document;
    line_reader page_template;
    output_file body;
    std::string body_path;

    // Opens the report, creates the document, opens the template and creates the body file, in
    // this order; nothing when one of them fails (those opened are closed again). A document or
    // body file that would replace the report or the template (the same file under another
    // name) is not created: nothing is opened then.
    static std::optional<document_files> open(const char *report_path, const char *template_path,
                                              const char *document_path);

    // Copies the template's lines up to its first line holding "_TITLE_", then that line with
    // the token replaced by the report's file name. False when the template has no such line.
    bool write_head(std::string_view report_file_name);

    // Ends the document: the links table and a line end, the body file copied line by line,
    // the final piece and a line end; then removes the body file. False when the body file cannot
    // be written or opened again (it stays then), or the document did not reach the disk whole.
    bool complete(std::string_view links_table, std::string_view final_block);
};

}  // namespace rptlink

#endif
