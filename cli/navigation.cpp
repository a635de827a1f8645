// rptlink nav and rptlink extract: a project report's navigation document, and single blocks
// taken out of it.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "command_support.h"
#include "commands.h"
#include "default_navigation_template.h"
#include "rptlink/rptlink.h"
#include "vrlista.h"

namespace rptlink::cli {

namespace {

// The navigation tree the library hands the host, which the host deletes: each list, then the
// lists its entries' data words hold.
class navigation_tree {
public:
    // Runs after a failed conversion too. A copy of this object would delete the same lists twice.
    ~navigation_tree() { remove(root); }
    // 0 means no tree, which remove and run_nav's call without print_tree rely on.
    rl_list root = 0;

    // One entry a line, indented by depth; a topic's innermost list shows its title and anchor name.
    void print(rl_list list, int depth) const
    {
        // A nonzero data word is taken as the handle of a child list, so the tree must not hold
        // other data there.
        for (int i = 0; i < list2_length(list); ++i) {
            uint64_t data = 0;
            const char *text = list2_get_item(list, i, &data);
            std::printf("%s\"%s\"\n", std::string(static_cast<std::size_t>(depth) * 2, ' ').c_str(), text ? text : "");
            if (data)
                print(data, depth + 1);
        }
    }

private:
    static void remove(rl_list list)
    {
        if (!list)
            return;
        // Children go first: their handles are stored only in this list and are lost once it is
        // deleted.
        for (int i = 0; i < list2_length(list); ++i) {
            uint64_t data = 0;
            list2_get_item(list, i, &data);
            remove(data);
        }
        list2_delete(list);
    }
};

// The library allocated the block, so its own function has to free it, not delete.
struct extract_deleter {
    void operator()(char *text) const { sphtml_url_free_buffer(text); }
};

}  // namespace

int run_nav(const nav_options &options)
{
    const document_inputs inputs(options.report, options.template_path, options.items_csv, options.object_db,
                                 default_navigation_template);
    // A writable copy for the library; the zero is added because the range leaves out the string's
    // terminator.
    std::vector<char> report(options.report.begin(), options.report.end());
    report.push_back('\0');
    // Declared before the call so that the lists are freed when the failure below is thrown.
    navigation_tree tree;
    const int result = sp_link_splitter_htm(report.data(), inputs.template_path().c_str(), options.document.c_str(),
                                            options.print_tree ? &tree.root : nullptr, inputs.items(),
                                            inputs.names(), inputs.odb_id());
    if (result != 0)
        throw command_failure("cannot convert the project report '" + options.report + "' into '" + options.document +
                              "': " + std::to_string(result) + " " + rptlink_nav_result_cause(result));
    // The tree goes to standard output ahead of the closing message.
    if (options.print_tree)
        tree.print(tree.root, 0);
    std::printf("document written to %s\n", options.document.c_str());
    return 0;
}

int run_extract(const std::string &document, const std::string &name, const std::optional<std::string> &output)
{
    // Checked first, so an unreadable document is not reported as a missing block.
    require_readable_file(document, "document");
    const std::unique_ptr<char, extract_deleter> block(sphtml_extract_URL(name.c_str(), document.c_str()));
    if (!block)
        throw command_failure("the document '" + document + "' has no block named '" + name + "'");
    const std::string_view text(block.get());
    if (!output) {
        // Only the block's bytes are written, with no newline added.
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return 0;
    }
    std::ofstream out(*output, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing here brings out errors from both the open and the write.
    if (!out.flush())
        throw command_failure("cannot write the block to '" + *output + "'");
    return 0;
}

}  // namespace rptlink::cli
