// The files of one whole-report conversion: the report and the template read, the document
// and a scratch body file beside it written (its name is the document's: "ruxleaf.rrr" for the
// item report document, "leaf.rrr" for the navigation document). The report text with its anchors goes to the body
// file first and follows the links table into the document at the end.
#ifndef RPTLINK_DOCUMENT_COMMON_DOCUMENT_FILES_H
#define RPTLINK_DOCUMENT_COMMON_DOCUMENT_FILES_H

#include <optional>
#include <string>
#include <string_view>

#include "document_format.h"
#include "frame/files.h"
#include "frame/line_reader.h"

namespace rptlink {

// The body file in the directory of the document: the document's path up to its last
// separator, or the current directory.
std::string body_file_path(std::string_view document_path, std::string_view body_name);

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
                                              const char *document_path, std::string_view body_name);

    // Copies the template's lines up to its first line holding "_TITLE_", then that line with
    // the token replaced by the title. False when the template has no such line.
    bool write_head(std::string_view title);

    // Ends the document: the links table and a line end, the body file copied line by line,
    // the final piece and after_final; then removes the body file. False when the body file
    // cannot be written or opened again (it stays then), or the document did not reach the disk
    // whole.
    bool complete(std::string_view links_table, std::string_view final_block, std::string_view after_final = "\n");

    // Closes and removes the body file of a conversion that ends without its document.
    void discard_body();
};

}  // namespace rptlink

#endif
