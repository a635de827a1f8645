#include "document_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "document_format.h"
#include "frame/placeholder.h"
#include "frame/platform.h"
#include "frame/report_lines.h"

namespace rptlink {

namespace {

bool same_file(const std::string &a, const std::string &b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// True when writing `output` would overwrite one of the inputs.
bool overwrites_input(const std::string &output, const std::string &report, const std::string &page_template)
{
    return same_file(output, report) || same_file(output, page_template);
}

}  // namespace

std::string body_file_path(std::string_view document_path, std::string_view body_name)
{
    const std::size_t separator = document_path.find_last_of(directory_separator);
    std::string path(separator == std::string_view::npos ? std::string_view() : document_path.substr(0, separator + 1));
    path += body_name;
    return path;
}

std::optional<document_files> document_files::open(const char *report_path, const char *template_path,
                                                   const char *document_path, std::string_view body_name)
{
    if (!report_path || !template_path || !document_path)
        return std::nullopt;
    const std::string report(report_path), page_template(template_path), document(document_path);
    const std::string body = body_file_path(document, body_name);
    if (overwrites_input(document, report, page_template) || overwrites_input(body, report, page_template) ||
        same_file(body, document))
        return std::nullopt;
    document_files files{line_reader::open(report), {}, line_reader(unique_file()), {}, body};
    if (!files.report)
        return std::nullopt;
    files.document = output_file::create(document, output_file::document_buffer_size);
    if (!files.document)
        return std::nullopt;
    files.page_template = line_reader::open(page_template);
    if (!files.page_template)
        return std::nullopt;
    files.body = output_file::create(body, output_file::document_buffer_size);
    if (!files.body)
        return std::nullopt;
    return files;
}

bool document_files::write_head(std::string_view title)
{
    std::string line;
    while (page_template.read_line(line, template_line_capacity)) {
        if (contains(line, title_token)) {
            substitute_placeholder(line, title_token, title);
            document.write(line);
            return true;
        }
        document.write(line);
    }
    return false;
}

bool document_files::complete(std::string_view links_table, std::string_view final_block,
                              std::string_view after_final)
{
    document.write(links_table);
    document.write("\n");
    if (!body.close())
        return false;
    // A body without carriage returns and NUL bytes reads back line by line exactly as it stands,
    // so the system may copy it whole.
    if (!body.holds_plain_text() || document.append_file(body_path) == file_copy::not_done) {
        line_reader copy = line_reader::open(body_path);
        if (!copy)
            return false;
        copy.copy_rest_to(document, template_line_capacity);
    }
    document.write(final_block);
    document.write(after_final);
    const bool written = document.close();
    std::remove(body_path.c_str());
    return written;
}

void document_files::discard_body()
{
    body.close();
    std::remove(body_path.c_str());
}

}  // namespace rptlink
