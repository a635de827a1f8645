// The files of one whole-report conversion: the report and the template read, the document
// written whole or not at all (frame/own_files.h: under a name of its own beside it, then moved
// over it), and a scratch body file of the call's own beside it ("ruxleaf.<pid>-<n>.rrr" for the
// item report document, "leaf.<pid>-<n>.rrr" for the navigation document). The report text with
// its anchors goes to the body file first and follows the links table into the document at the
// end. A conversion that ends without completing its document leaves neither file behind, and an
// earlier document at its path as it was.
#ifndef RPTLINK_DOCUMENT_COMMON_DOCUMENT_FILES_H
#define RPTLINK_DOCUMENT_COMMON_DOCUMENT_FILES_H

#include <optional>
#include <string>
#include <string_view>

#include "document_format.h"
#include "frame/files.h"
#include "frame/line_reader.h"
#include "frame/own_files.h"

namespace rptlink {

// The stem of the body file in the directory of the document: the document's path up to its
// last separator (or nothing: the current directory), then body_stem.
std::string body_stem_beside(std::string_view document_path, std::string_view body_stem);

struct document_files {
    line_reader report;
    whole_file document_file;
    line_reader page_template;
    own_file body_file;  // declared before the body, so that it is closed before its removal
    output_file body;

    output_file &document() { return document_file.file(); }

    // Opens the report, creates the document's file, opens the template and creates the body
    // file, in this order; nothing when one of them fails (those opened are closed again, the
    // files created removed). A document that would replace the report or the template (the
    // same file under another name) is not begun: nothing is opened then.
    static std::optional<document_files> open(const char *report_path, const char *template_path,
                                              const char *document_path, std::string_view body_stem);

    // Copies the template's lines up to its first line holding "_TITLE_", then that line with
    // the token replaced by the title. False when the template has no such line.
    bool write_head(std::string_view title);

    // Ends the document: the links table and a line end, the body file (copied whole, in blocks,
    // where it holds plain text; else line by line), the final piece and after_final; removes the
    // body file and puts the document in place.
    // False when the body file cannot be written or read again, or the document did not reach
    // the disk whole or its place.
    bool complete(std::string_view links_table, std::string_view final_block, std::string_view after_final = "\n");
};

}  // namespace rptlink

#endif
