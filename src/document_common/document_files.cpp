/*
 * Carries one conversion from its opened files to the finished document. The caller gets the set
 * from open, has write_head begin the document, fills the body with the report text, and calls
 * complete last. The template's reader is shared state: write_head stops just behind the title
 * line, so later template reads go on from there. Every early return in open drops the partly
 * filled set, whose members own their files.
 */
#include "document_files.h"

#include <filesystem>
#include <system_error>

#include "document_format.h"
#include "frame/byte_order_mark.h"
#include "frame/placeholder.h"
#include "frame/platform.h"
#include "frame/report_lines.h"

namespace rptlink {

namespace {

bool same_file(const std::string &a, const std::string &b)
{
    std::error_code error;
    // A path that cannot be examined, such as a document not yet written, gives false and so
    // counts as a different file.
    return std::filesystem::equivalent(std::filesystem::path(system_path(a)), std::filesystem::path(system_path(b)), error) && !error;
}

// True when writing `output` would overwrite one of the inputs.
bool overwrites_input(const std::string &output, const std::string &report, const std::string &page_template)
{
    return same_file(output, report) || same_file(output, page_template);
}

}  // namespace

std::string body_stem_beside(std::string_view document_path, std::string_view body_stem)
{
    // The system's separators: on Windows a host's path may separate its last folders with a
    // forward slash, and the scratch file still goes beside the document.
    const std::size_t separator = document_path.find_last_of(path_separators);
    // The separator stays in the path: "out/a.htm" with the stem "leaf" gives "out/leaf", and
    // plain "a.htm" gives "leaf".
    std::string path(separator == std::string_view::npos ? std::string_view() : document_path.substr(0, separator + 1));
    path += body_stem;
    return path;
}

std::optional<document_files> document_files::open(const char *report_path, const char *template_path,
                                                   const char *document_path, std::string_view body_stem)
{
    if (!report_path || !template_path || !document_path)
        return std::nullopt;
    const std::string report(report_path), page_template(template_path), document(document_path);
    if (overwrites_input(document, report, page_template))
        return std::nullopt;
    // The template's reader starts on an empty handle, since the template is opened only after the
    // document's file exists.
    document_files files{line_reader::open(report), {}, line_reader(unique_file()), {}, {}};
    if (!files.report)
        return std::nullopt;
    files.document_file = whole_file::create(document, output_file::document_buffer_size);
    if (!files.document_file)
        return std::nullopt;
    files.page_template = line_reader::open(page_template);
    if (!files.page_template)
        return std::nullopt;
    new_own_file body = create_own_file(body_stem_beside(document, body_stem), body_file_extension,
                                        output_file::document_buffer_size);
    if (!body.file)
        return std::nullopt;
    files.body_file = std::move(body.name);
    files.body = std::move(body.file);
    return files;
}

bool document_files::write_head(std::string_view title)
{
    std::string line;
    for (bool first = true; page_template.read_line(line, template_line_capacity); first = false) {
        // Only the file's first line can carry the mark, which must not end up inside the
        // document.
        if (first)
            drop_byte_order_mark(line);
        if (contains(line, title_token)) {
            substitute_placeholder(line, title_token, title);
            document().write(line);
            return true;
        }
        document().write(line);
    }
    // By now the whole template has been copied into the document.
    return false;
}

bool document_files::complete(std::string_view links_table, std::string_view final_block,
                              std::string_view after_final)
{
    output_file &out = document();
    out.write(links_table);
    out.write("\n");
    // Closed first, so that text still buffered is in the file before it is read back by its path.
    if (!body.close())
        return false;
    // A body without carriage returns and NUL bytes reads back line by line exactly as it stands,
    // so the system may copy it whole.
    if (!body.holds_plain_text() || out.append_file(body_file.path()) == file_copy::not_done) {
        // This reader ends with the block, so the body file is no longer open here when it is
        // removed.
        line_reader copy = line_reader::open(body_file.path());
        if (!copy)
            return false;
        copy.copy_rest_to(out, template_line_capacity);
    }
    out.write(final_block);
    out.write(after_final);
    body_file.remove();
    // The single writes above are not checked; a failed one shows in this result.
    return document_file.complete();
}

}  // namespace rptlink
