// The export that turns a project report into its navigation document: the report is loaded
// into the section table, the subtitle is taken from its input statistics, the topic tree is
// built from the table, and the document writer makes the document of it. It stands above both
// the report's structure and the document writer.
#include <cctype>
#include <vector>

#include "frame/export_guard.h"
#include "frame/messages.h"
#include "frame/siblings.h"
#include "document_writer.h"
#include "project_report/project_report_load.h"
#include "project_report/report_subtitle.h"
#include "project_report/topic_tree.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

// The host passes Windows paths that may start with a small drive letter. On Windows the first
// character is always upper-cased; elsewhere only a drive letter before ":", since on a
// case-sensitive file system any other change would name another file.
void upper_case_first_character(char *report_path)
{
    if (!report_path || !*report_path)
        return;
    const unsigned char first = static_cast<unsigned char>(report_path[0]);
#if !defined(_WIN32)
    if (!(first >= 'a' && first <= 'z' && report_path[1] == ':'))
        return;
#endif
    report_path[0] = static_cast<char>(std::toupper(first));
}

// What the document writer is handed besides the report, the tree and the title.
struct document_request {
    const char *template_path;
    const char *output_path;
    rl_list *nav_tree_out;
    rl_list item_list;
    rl_list name_list;
    unsigned int odb_id;
};

int link_splitter(char *report_path, const document_request &request)
{
    upper_case_first_character(report_path);
    if (int code = load_project_report(report_path)) {
        m_printf(messages::error_loading_report, code);
        return code;
    }
    std::vector<char> title = document_title(report_path);
    // The document writer only borrows the tree; it goes with this scope.
    topic_tree tree = build_topic_tree();
    return write_navigation_document({report_path, tree.root(), request.nav_tree_out, title.data(),
                                      request.template_path, request.output_path, request.item_list,
                                      request.name_list, request.odb_id});
}

}  // namespace

}  // namespace rptlink

extern "C" RPTLINK_API int sp_link_splitter_htm(char *report_path, const char *template_path, const char *output_path,
                                                rl_list *nav_tree_out, rl_list item_list, rl_list name_list,
                                                unsigned int odb_id)
{
    const rptlink::document_request request{template_path, output_path, nav_tree_out, item_list, name_list, odb_id};
    return rptlink::guarded(int{RPTLINK_LOAD_OUT_OF_MEMORY},
                            [&] { return rptlink::link_splitter(report_path, request); });
}
