// rptlink-sections REPORT: a developer's view of what the project report load makes of a
// report, record by record (the section table, which the library keeps to itself), and the topic
// tree the navigation document is made from. Linked with the library's own objects.
#include <cstdio>
#include <string>
#include <string_view>

#include "project_report/report_structure.h"
#include "project_report/project_report_load.h"
#include "project_report/report_subtitle.h"
#include "project_report/topic_tree.h"
#include "vrlista.h"

using namespace rptlink;

namespace {

// A name in double quotes, so that its blanks show.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

void print_section_table()
{
    std::printf("%5s  %-3s %12s %12s %6s %5s %8s  %s\n", "#", "cat", "start", "end", "pages", "group", "appendix",
                "name");
    const section_records &table = report_structure->section_table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const section_entry &entry = table[i];
        const std::string letter = entry.appendix_letter ? std::string(1, entry.appendix_letter) : "-";
        std::printf("%5zu  %-3c %12lld %12lld %6u %5s %8s  %s\n", i, entry.category ? entry.category : '-',
                    static_cast<long long>(entry.start_pos), static_cast<long long>(entry.end_pos), entry.page_count,
                    entry.group_flag ? "yes" : "-", letter.c_str(), quoted(entry.name).c_str());
    }
}

// A list's entries one a line, indented by depth; a data word that is a topic record is shown
// with its offsets and page count, any other list below its entry.
void print_tree(rl_list list, int depth)
{
    for (int i = 0; i < list2_length(list); ++i) {
        uint64_t data = 0;
        const char *text = list2_get_item(list, i, &data);
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        const auto topic = data ? read_topic_record(data) : std::nullopt;
        if (topic)
            std::printf("%s%s  %lld..%lld  pages %u\n", indent.c_str(), quoted(text ? text : "").c_str(),
                        static_cast<long long>(topic->start_pos), static_cast<long long>(topic->end_pos),
                        topic->page_count);
        else
            std::printf("%s%s\n", indent.c_str(), quoted(text ? text : "").c_str());
        if (data && !topic)
            print_tree(data, depth + 1);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rptlink-sections REPORT\n");
        return 2;
    }
    const std::string report = argv[1];
    if (int code = load_project_report(report.c_str())) {
        std::fprintf(stderr, "rptlink-sections: the project report '%s' does not load: %d %s\n", report.c_str(), code,
                     rptlink_nav_result_cause(code));
        return 1;
    }
    std::printf("%s: %zu sections, %s\n", report.c_str(), report_structure->section_table.size(),
                report_structure->contract_layout ? "contract structure" : "table of contents");
    print_section_table();
    const std::string *subtitle = get_report_subtitle(report.c_str());
    std::printf("\nsubtitle: %s\n\ntopic tree:\n", subtitle ? quoted(*subtitle).c_str() : "none");
    topic_tree tree = build_topic_tree();
    print_tree(tree.root(), 1);
    return 0;
}
