/* rptlink: linked HTML from the fixed-width, paginated reports of a cost-estimating
   application. Plain functions; paths and texts are NUL-terminated 8-bit strings. */
#ifndef RPTLINK_H
#define RPTLINK_H

#include <stdint.h>
#include <stdio.h>

#if defined(_WIN32)
#if defined(RPTLINK_BUILDING)
/* The DLL's module-definition file, made from src/exports.txt, names every export and the
   name it is exported under; a dllexport here would add the compiler's own names. */
#define RPTLINK_API
#else
#define RPTLINK_API __declspec(dllimport)
#endif
#else
#define RPTLINK_API __attribute__((visibility("default")))
#endif

#ifndef RL_LIST_DEFINED
#define RL_LIST_DEFINED
typedef uint64_t rl_list; /* a list handle of the list library; 0 is never valid */
#endif

/* Sizes of the buffers that callers pass: item names and direct texts (512 bytes, the
   terminating NUL included) and item codes (4 bytes). */
enum {
    RPTLINK_NAME_SIZE = 512,
    RPTLINK_DIRECT_TEXT_SIZE = 512,
    RPTLINK_CODE_SIZE = 4
};

/* Document kinds, as get_qor_report_file_type tells them from a document's first line. */
enum {
    RPTLINK_DOCUMENT_UNREADABLE = -1,
    RPTLINK_DOCUMENT_ITEM_REPORT = 1,
    RPTLINK_DOCUMENT_PROJECT_REPORT = 2,
    RPTLINK_DOCUMENT_VOT_ONE_FILE = 3,
    RPTLINK_DOCUMENT_VOT_MANY_FILES = 4,
    RPTLINK_DOCUMENT_UNKNOWN = 9
};

/* Results of sp_link_splitter_htm and list2_to_html: 0 when the document is written, else the
   first thing that went wrong. The document writer (both exports) gives 1, 2 and 17; the
   project report load (sp_link_splitter_htm, before the document is begun) gives 7 to 24. */
enum {
    RPTLINK_NAV_DONE = 0,
    RPTLINK_NAV_OUT_OF_MEMORY = 1,
    RPTLINK_NAV_FILE_FAILED = 2,
    RPTLINK_NAV_NO_TITLE_LINE = 17,
    RPTLINK_LOAD_BAD_PATH = 7,
    RPTLINK_LOAD_REPORT_NOT_OPENED = 8,
    RPTLINK_LOAD_PART_FILE_NOT_CREATED = 9,
    RPTLINK_LOAD_NO_CONTENTS_HEADING = 10,
    RPTLINK_LOAD_FIRST_ENTRY_WITHOUT_END = 11,
    RPTLINK_LOAD_CHAPTER_WITHOUT_END = 12,
    RPTLINK_LOAD_CONTRACT_REPORT_WITHOUT_END = 13,
    RPTLINK_LOAD_CONTRACT_STRUCTURE_WITHOUT_END = 14,
    RPTLINK_LOAD_CONTENTS_ENDED = 15,
    RPTLINK_LOAD_CONTENTS_ENTRY_WITHOUT_LETTER = 16,
    RPTLINK_LOAD_CHAPTER_ROW_WITHOUT_END = 18,
    RPTLINK_LOAD_GROUP_ENTRY_WITHOUT_NAME = 19,
    RPTLINK_LOAD_COST_SUMMARY_WITHOUT_END = 20,
    RPTLINK_LOAD_APPENDICES_ENDED = 21,
    RPTLINK_LOAD_INPUT_STATISTICS_ENDED = 22,
    RPTLINK_LOAD_REPORT_NOT_REOPENED = 23,
    RPTLINK_LOAD_OUT_OF_MEMORY = 24
};

/* What a result of sp_link_splitter_htm or list2_to_html means, in a few words. Not an export:
   the header defines it for every host that includes it. */
static inline const char *rptlink_nav_result_cause(int code)
{
    switch (code) {
    case RPTLINK_NAV_DONE: return "done";
    case RPTLINK_NAV_OUT_OF_MEMORY: return "memory ran out while the document was written";
    case RPTLINK_NAV_FILE_FAILED:
        return "a file could not be opened, the scratch file beside the document could not be read back, or the "
               "document could not be written whole";
    case RPTLINK_NAV_NO_TITLE_LINE: return "the template has no line holding _TITLE_";
    case RPTLINK_LOAD_BAD_PATH: return "the report path is missing or empty, or holds no \".\"";
    case RPTLINK_LOAD_REPORT_NOT_OPENED: return "the report cannot be opened";
    case RPTLINK_LOAD_PART_FILE_NOT_CREATED: return "the part file beside the report cannot be created";
    case RPTLINK_LOAD_NO_CONTENTS_HEADING: return "end of file before either contents heading";
    case RPTLINK_LOAD_FIRST_ENTRY_WITHOUT_END: return "end of file within the first contents entry's page";
    case RPTLINK_LOAD_CHAPTER_WITHOUT_END: return "a chapter listed before REPORTS BY CONTRACT has no end";
    case RPTLINK_LOAD_CONTRACT_REPORT_WITHOUT_END: return "a contract report has no end";
    case RPTLINK_LOAD_CONTRACT_STRUCTURE_WITHOUT_END: return "end of file within the contract structure page";
    case RPTLINK_LOAD_CONTENTS_ENDED:
        return "end of file in the contents, or a report group entry without a page reference";
    case RPTLINK_LOAD_CONTENTS_ENTRY_WITHOUT_LETTER:
        return "a contents entry line without a letter, or no report group heading line in the contents";
    case RPTLINK_LOAD_CHAPTER_ROW_WITHOUT_END: return "end of file while locating a chapter of the table of contents";
    case RPTLINK_LOAD_GROUP_ENTRY_WITHOUT_NAME:
        return "a report group entry without a name or without four blanks after it";
    case RPTLINK_LOAD_COST_SUMMARY_WITHOUT_END:
        return "end of file while locating the end of a report group's cost summary";
    case RPTLINK_LOAD_APPENDICES_ENDED: return "end of file in the appendices";
    case RPTLINK_LOAD_INPUT_STATISTICS_ENDED: return "end of file before the input statistics end line";
    case RPTLINK_LOAD_REPORT_NOT_REOPENED: return "the report cannot be opened a second time";
    case RPTLINK_LOAD_OUT_OF_MEMORY: return "memory ran out while the report was loaded";
    default: return "unknown result";
    }
}

#ifdef __cplusplus
extern "C" {
#endif

/* Files of a call's own. While a call works it writes files of its own beside its outputs,
   each named "<stem>.<pid>-<n><extension>": the process id in decimal, a "-" and the first
   number n = 1, 2, 3 ... whose name is free, the file being created exclusively. No two calls,
   in one process or in several at once, meet in such a file, and a user's file under a plain
   name ("leaf.rrr", "P000001.tmp") is never touched. A call removes its files on every way out;
   only a process that dies leaves them, and a host may remove those of a process that is gone:
     ruxleaf.<pid>-<n>.rrr   the body file of rux_to_html and rux_to_html_old
     leaf.<pid>-<n>.rrr      the scratch file of list2_to_html and sp_link_splitter_htm
     P000105.<pid>-<n>.tmp   a part file of RUX_Create_indiv_files or RUV_create_indiv_files
                             (also M000105 and B000105: the letter and the item number first)
     IT000007.<pid>-<n>.tmp  a page of RUX_Create_indiv_files before it takes its name
     CP000007.<pid>-<n>.tmp  the same for RUV_create_indiv_files
     report.htm.<pid>-<n>.tmp  a document before it replaces the one at its path (the whole
                             documents, and ruv_extract_create_htm_file's page)
   A stem too long for the system is cut at its end, so that the name fits one name's limit
   (255 bytes on Linux, 255 characters on Windows) and, on Windows, a whole path of 259
   characters where the output's own path is within it; the ".<pid>-<n><extension>" is kept. */

/* Text operations. */

/* Copies into name (512 bytes) the text of the first entry of list whose data word is number,
   or the empty text. */
RPTLINK_API void get_item_name(rl_list list, int number, char *name);

/* Writes text into out with every blank turned into "_" and every "#" into "$"; out holds at
   least strlen(text) + 1 bytes. Returns the number of characters written. */
RPTLINK_API unsigned int change_space_to_uscore(const char *text, char *out);

/* Report kinds and the plain page. */

/* 1 when the file's first line holds the project document marker, else 0. */
RPTLINK_API int is_ruv_file(const char *path);

/* The kind of a written document, read off its first line: 2 project document, 1 item report
   document, 3 and 4 the two report documents of kind VOT, 9 none of them, -1 unreadable. */
RPTLINK_API int get_qor_report_file_type(const char *path);

/* Wraps text into a minimal HTML page at path, which it replaces when the page is complete. 1
   when written, 0 when it cannot be (a page at path then stays as it was). */
RPTLINK_API int ruv_extract_create_htm_file(const char *text, const char *path);

/* Item report extraction. Page texts handed out start with a status character (the report
   text follows from the second); "1" alone means nothing more was found. They are released with
   ruxext_free_item_page. */

/* The next item sheet (or area bulk item) of an item report from *position on. direct_text
   (512 bytes) receives the direct cost figure, "\n" and the material figure; *position moves to
   where the next call starts. With locate nonzero and *position 0, only finds where the first
   sheet begins. Null on failure, also when the next position lies beyond the range of int (a
   report of 2 GiB or more), as when the start position cannot be reached. */
RPTLINK_API char *Get_ItemPage_and_Direct_many(const char *report_path, char *direct_text, int *position,
                                               unsigned int *item_number, int locate, int *sheet_kind);

/* Cuts a sheet text before its summary block; returns the summary block, or null. */
RPTLINK_API char *rux_seperate_item_maxi(char *page_text);

/* Releases a page text handed out by the scanners; null is ignored. */
RPTLINK_API void ruxext_free_item_page(char *page_text);

/* The next item's bulk lines from the detailed bulk listing; *position moves to where the next
   call starts. Null on failure, also when that position lies beyond the range of int. */
RPTLINK_API char *Get_Item_Bulks(const char *report_path, int *position, unsigned int *item_number, int locate,
                                 rl_list item_list);

/* Puts the listing's column header in front of a text from Get_Item_Bulks; the text may move. */
RPTLINK_API char *bulks_adjust_initial_header(char **text_address);

/* 1 when the bulk code belongs to the item of that name, else 0. */
RPTLINK_API int is_valid_item_bulk(const char *item_name, const char *bulk_code);

/* Writes the item's code (at most 3 characters) into code (4 bytes or more). */
RPTLINK_API void get_ruv_code(const char *item_name, char *code);

/* Splits an item report into one HTML page per item in out_dir, from an item-page template,
   and fills the host's lists: item numbers (data word: sheet kind), page file names, direct
   texts. 1 when all pages were written, 0 on failure. Each page appears whole, under the first
   free name "IT000001.htm", "IT000002.htm" ...: a page left by an earlier run, or one that
   another process claimed a moment ago, is never written over, and the lists name the pages
   this call claimed. The pieces of each item wait in part files of the call's own (see above). */
RPTLINK_API int RUX_Create_indiv_files(const char *report_path, const char *template_path, const char *out_dir,
                                       rl_list item_numbers, rl_list page_names, rl_list direct_texts,
                                       rl_list item_list);

/* Item report document. */

/* Writes an item report as one HTML document from an item-report HTML template: the template's
   head and title, a links table with one row per linked item (captions from the object database
   odb_id, names from item_list; name_list holds one entry per item for the database), and the
   report text with an anchor line in front of every design data sheet, summary block and run of
   an item's bulk lines. 1 when written, 0 on failure. The document is written beside html_path
   (with the body file, see above) and replaces html_path when it is complete: a failed call
   leaves an earlier document there as it was. Where the system cannot replace it (a host holds
   it open on Windows), the complete document is written over it in place. */
RPTLINK_API int rux_to_html(const char *report_path, const char *template_path, const char *html_path,
                            rl_list item_list, rl_list name_list, unsigned int odb_id);

/* Reads the pieces of an item-report HTML template from an open stream into the library's
   storage, where they stay until a later read replaces them. The stream is read with the host's
   own C run-time and left open. */
RPTLINK_API int ruxhtml_get_templates(FILE *template_file);

/* The earlier conversion's anchored parts, writing into a stream the host opened. With *position
   0 (nothing located) nothing is written and the result is 0. RUX_Create_HTML_ItemPage puts an
   "ITEM<number>" anchor line (from dest_line) and each item page into body_file and the links
   table into links_buffer (list2_length(item_list) x 1024 + 2048 bytes); RUX_Create_HTML_Bulks
   puts a "BULK<number>" anchor line and each bulk block. *position ends after the last one. */
RPTLINK_API int RUX_Create_HTML_ItemPage(const char *report_path, char *links_buffer, FILE *body_file,
                                         int *position, const char *dest_line, rl_list item_list);
RPTLINK_API int RUX_Create_HTML_Bulks(const char *report_path, FILE *body_file, int *position,
                                      const char *dest_line, rl_list item_list);
/* Project report navigation. */

/* Converts a project report into one navigation document at output_path, made from the
   navigation template; *nav_tree_out (when not null) receives the tree of titles and anchor
   names. The report is loaded into its sections first. Returns 0 on success, the load's code
   (7 to 24) when the report does not load (after the message "Error while loading report: %d"),
   or list2_to_html's nonzero result (1, 2 or 17) when the document cannot be written. The load
   makes the empty part file "<base>.1p" beside the report where no file has that name (a file
   there, the report itself included, is left as it is): the base path is report_path without
   its suffix, which runs from the first "." of its file name (the file name follows the last
   "/", on Windows the last "\\" or "/"); a file name without "." gives 7. The document is
   written as list2_to_html writes it. The first character of report_path is upper-cased in
   place when it is a drive letter before ":" (on Windows: always). */
RPTLINK_API int sp_link_splitter_htm(char *report_path, const char *template_path, const char *output_path,
                                     rl_list *nav_tree_out, rl_list item_list, rl_list name_list,
                                     unsigned int odb_id);

/* Writes the navigation document of a project report at output_path from the navigation
   template: the marker line "<! RUV FILE>", the template's head and title line (title, or the
   report's file name when title is null or empty; an empty title buffer receives that name, cut
   to RPTLINK_NAME_SIZE bytes), the navigation tree of topic_tree's chapters, sections and report
   groups, the item links table (captions from the object database odb_id), one block per node
   holding the report text between "<!START \"name\">" and "<!END \"name\">" lines, and the
   template's final piece. *nav_tree_out (when not null) receives a new list tree of the titles
   and anchor names, which the caller deletes. 0 when written; 1 memory ran out; 2 a file could
   not be opened, the scratch file beside the document could not be read back, or the document
   did not reach the disk whole or its place; 17 the template has no line holding "_TITLE_".
   The document is written beside output_path (with the scratch file, see above) and replaces
   output_path when it is complete: a failed call leaves an earlier document there as it was.
   Where the system cannot replace it (a host holds it open on Windows), the complete document
   is written over it in place. */
RPTLINK_API int list2_to_html(const char *report_path, rl_list topic_tree, rl_list *nav_tree_out, char *title,
                              const char *template_path, const char *output_path, rl_list item_list,
                              rl_list name_list, unsigned int odb_id);

/* One block of a navigation document: its start marker line through its end marker line (or the
   document's end), in a heap text released with sphtml_url_free_buffer. name is a title, an
   anchor name or a link target: one leading "#" is dropped, blanks become "_" and "#" "$". Null
   when no block has that name or the document cannot be read (and, after the message
   "Out of memory in extract", when memory runs out). */
RPTLINK_API char *sphtml_extract_URL(const char *name, const char *document_path);
/* Releases a text of sphtml_extract_URL; null is ignored. */
RPTLINK_API void sphtml_url_free_buffer(char *text);

/* Project report item pages. */

/* The next design data page (with the pages that continue it) or area bulk item of a project
   report at path, from *position on; *position moves to where the next call starts, also when
   the result is null. component_text (512 bytes) receives an area bulk item's total, else the
   empty text; page_kind the kind of the last title line examined (unchanged while the scan goes
   on inside an area bulk report). The page text starts with a status character; "1" alone
   means that nothing more was found. Null when the report cannot be opened or *position cannot
   be reached (nothing changed), when the report ends within the three lines after a page line,
   and when the next position lies beyond the range of int. Released with ruxext_free_item_page. */
RPTLINK_API char *RUVGetNextItemPageAndComp(const char *path, int *position, char *component_text,
                                            unsigned int *item_number, int *page_kind);

/* Copies the component number (columns 47 to 50 without blanks) of line into component (5 bytes
   or more); 1 when the line has at least 48 characters, else 0 and component unchanged. */
RPTLINK_API int get_comp_num(const char *line, char *component);

/* Splits the item pieces of a project report (design data pages, area bulk items, component
   blocks, bulk lines) into one HTML page per item in out_dir, from an item-page template, and
   fills the host's lists: item numbers (data word: the kind of the item's first design data
   page, 0 for none), page file names ("CP000001.htm"), component texts. 1 when all pages were
   written, 0 on failure. The pages and part files are made as RUX_Create_indiv_files makes its
   own. */
RPTLINK_API int RUV_create_indiv_files(const char *report_path, const char *template_path, const char *out_dir,
                                       rl_list item_numbers, rl_list page_names, rl_list direct_texts,
                                       rl_list item_list);

#ifdef __cplusplus
}

/* The earlier form of rux_to_html: no kind marker, anchors "ITEM<number>" and "BULK<number>";
   its document and body file are made as rux_to_html makes them.
   C++ linkage, so that its exported name carries its parameter types; the pointer's value is
   the item list's handle. */
RPTLINK_API int rux_to_html_old(char *report_path, char *template_path, char *html_path, void *item_list);
#endif

#endif
