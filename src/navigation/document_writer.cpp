// The navigation document of a project report: the marker line, the template's head and title
// line, the navigation tree, the item links table, every block of the tree walk (collected in
// a scratch file "leaf.<pid>-<n>.rrr" beside the document while the tree and the table are still
// being made) and the template's final piece.
#include <optional>
#include <string>

#include "document_writer.h"
#include "frame/export_guard.h"
#include "frame/heap_text.h"
#include "frame/item_names.h"
#include "frame/paths.h"
#include "navigation/navigation_state.h"
#include "document_common/document_files.h"
#include "document_common/item_index.h"
#include "navigation_format.h"
#include "project_report/page_landmarks.h"
#include "navigation_template.h"
#include "rptlink/rptlink.h"
#include "tree_writers.h"

namespace rptlink {

namespace format = navigation_format;

namespace {

// The item-number lists of one conversion, process-wide while its tree is walked and its links
// table written, deleted after.
class conversion_item_lists {
public:
    conversion_item_lists()
    {
        navigation_writer->data_sheet_items = list2_create();
        navigation_writer->summary_items = list2_create();
        navigation_writer->bulk_items = list2_create();
    }
    ~conversion_item_lists() { release(); }
    conversion_item_lists(const conversion_item_lists &) = delete;
    conversion_item_lists &operator=(const conversion_item_lists &) = delete;

    item_number_lists handles() const
    {
        return {navigation_writer->summary_items, navigation_writer->data_sheet_items, navigation_writer->bulk_items};
    }
    void release() noexcept
    {
        for (rl_list *list : {&navigation_writer->data_sheet_items, &navigation_writer->summary_items, &navigation_writer->bulk_items}) {
            if (*list)
                list2_delete(*list);
            *list = 0;
        }
    }
};

// The navigation tree handed to the caller: made empty before the walk, and taken back when the
// document is not written (memory ran out, the document did not reach the disk whole), deleted
// with every list it holds, the caller's place as it was: a failed call hands out nothing.
class handed_nav_tree {
public:
    explicit handed_nav_tree(rl_list *place) : place_(place)
    {
        if (!place_)
            return;
        earlier_ = *place_;
        *place_ = list2_create();
    }
    ~handed_nav_tree()
    {
        if (!place_ || kept_)
            return;
        delete_nodes(*place_);
        *place_ = earlier_;
    }
    handed_nav_tree(const handed_nav_tree &) = delete;
    handed_nav_tree &operator=(const handed_nav_tree &) = delete;

    nav_place root() const { return place_ ? nav_place(*place_) : std::nullopt; }
    void keep() { kept_ = true; }

private:
    // A node's list and the lists of its entries, which the writers made (the tree is three or
    // four lists deep).
    static void delete_nodes(rl_list list) noexcept
    {
        const int length = list2_length(list);
        for (int i = 0; i < length; ++i) {
            uint64_t node = 0;
            if (list2_get_item(list, i, &node) && node != 0)
                delete_nodes(static_cast<rl_list>(node));
        }
        list2_delete(list);
    }

    rl_list *place_;
    rl_list earlier_ = 0;
    bool kept_ = false;
};

int write_document(const navigation_request &request)
{
    std::optional<document_files> files = document_files::open(request.report_path, request.template_path,
                                                               request.output_path, format::scratch_file_stem);
    if (!files)
        return RPTLINK_NAV_FILE_FAILED;
    // The pieces are read into a copy and stored when the read is done: memory that runs out
    // halfway leaves the stored pieces as they were.
    nav_template_pieces &pieces = navigation_writer->nav_html_templates;
    {
        nav_template_pieces read = pieces;
        read_nav_template(files->page_template, read);
        pieces = std::move(read);
    }
    // The head is copied from the template's start: a template that cannot go back there is a
    // file that does not read.
    if (!files->page_template.rewind())
        return RPTLINK_NAV_FILE_FAILED;

    files->document().write(project_document_marker);
    files->document().write("\n");
    // An empty title is the report's file name, which an empty title buffer receives.
    const bool titled = request.title && *request.title;
    const std::string title = titled ? std::string(request.title) : std::string(file_name_of_path(request.report_path));
    if (!files->write_head(title))
        return RPTLINK_NAV_NO_TITLE_LINE;
    if (request.title && !titled)
        copy_to_caller_buffer(request.title, RPTLINK_NAME_SIZE, title);

    conversion_item_lists lists;
    std::string design_table_text = pieces.design_start;
    handed_nav_tree nav_tree(request.nav_tree_out);
    {
        const item_name_index names(request.item_list);
        navigation_walk walk{files->report, files->document(), files->body, names, pieces};
        write_nav_chapters(walk, request.topic_tree, nav_tree.root());
    }
    // A topic's text that could not be read where it stands (the report refused to go back after
    // a look ahead) is a report that does not read: no document.
    if (files->report.lost_place())
        return RPTLINK_NAV_FILE_FAILED;
    files->document().write(pieces.h1_end);
    files->document().write("\n");

    item_index_inputs inputs;
    inputs.item_list = request.item_list;
    inputs.name_list = request.name_list;
    inputs.linked = lists.handles();
    inputs.odb_id = request.odb_id;
    write_item_index(design_table_text, pieces.design_row, inputs);
    design_table_text += pieces.design_end;
    lists.release();
    // The scratch file that cannot be read back, or a document that did not reach the disk
    // whole or its place, is a document not written.
    if (!files->complete(design_table_text, pieces.final_block, {}))
        return RPTLINK_NAV_FILE_FAILED;
    nav_tree.keep();
    return RPTLINK_NAV_DONE;
}

}  // namespace

int write_navigation_document(const navigation_request &request) noexcept
{
    return guarded(int{RPTLINK_NAV_OUT_OF_MEMORY}, [&] { return write_document(request); });
}

}  // namespace rptlink

extern "C" RPTLINK_API int list2_to_html(const char *report_path, rl_list topic_tree, rl_list *nav_tree_out,
                                         char *title, const char *template_path, const char *output_path,
                                         rl_list item_list, rl_list name_list, unsigned int odb_id)
{
    return rptlink::write_navigation_document(
        {report_path, topic_tree, nav_tree_out, title, template_path, output_path, item_list, name_list, odb_id});
}
