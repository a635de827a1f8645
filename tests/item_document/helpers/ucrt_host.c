/* A host built against the Universal C run-time (ucrtbase.dll), as a current Windows compiler
   builds one: it opens its streams with its own fopen and hands them to the library, which finds
   the host's run-time in this program's imports and reads and writes the streams with it.
     ucrt_host DIRECTORY     (an existing, empty directory for the files)
   Exit status 0 when the library read and wrote the streams as expected. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "rptlink/rptlink.h"
#include "vrlista.h"

/* Counts failed checks, so one run reports them all; main turns the count into the exit status. */
static int failures;

static void check(int ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "ucrt_host: %s\n", what);
        ++failures;
    }
}

/* Text mode makes each \n a CRLF on disk, so the library gets its input with Windows line ends. */
static void write_text(const char *path, const char *text)
{
    FILE *file = fopen(path, "w");
    check(file != NULL && fputs(text, file) >= 0, "cannot write a fixture");
    if (file)
        fclose(file);
}

/* Returns a static buffer that the next call overwrites, holding at most 65535 bytes and an empty
   string if the file cannot be opened. Binary mode keeps the CRLFs visible to the checks. */
static char *read_text(const char *path)
{
    static char text[65536];
    size_t length = 0;
    FILE *file = fopen(path, "rb");
    if (file) {
        length = fread(text, 1, sizeof text - 1, file);
        fclose(file);
    }
    text[length] = '\0';
    return text;
}

int main(int argc, char **argv)
{
    char template_path[1024], report_path[1024], body_path[1024];
    char links[8192] = "";
    /* The exports write nothing for a position of 0, so both start at 1. */
    int pages = 1, bulks = 1;
    rl_list items;
    FILE *stream;
    const char *body;

    if (argc != 2) {
        fprintf(stderr, "usage: ucrt_host DIRECTORY\n");
        return 2;
    }
    snprintf(template_path, sizeof template_path, "%s\\template.htm", argv[1]);
    snprintf(report_path, sizeof report_path, "%s\\report.txt", argv[1]);
    snprintf(body_path, sizeof body_path, "%s\\body.txt", argv[1]);
    /* The anchor lines are absent here because the anchors are passed straight to the two exports. */
    write_text(template_path,
               "<html><title>_TITLE_</title>\n"
               "<table>_LINKS_TABLE_START_ _LINKS_BODY_START_\n"
               "<TR><a href=\"#_TARGET_PAGE_\">_ITEM_PAGE_</a></TR>\n"
               "</table>_LINKS_TABLE_END_\n"
               "<pre>_FINAL_\n</pre></html>\n");
    /* The sheet and the bulk line both carry item 7, the number in the list, so they yield ITEM7
       and BULK7. */
    write_text(report_path,
               "\f\n"
               "  QOR PLANT ESTIMATE  UNIT 100                PAGE   1\n"
               "\n"
               "  ITEM NO.                                     7\n"
               "\n"
               "              EQUIPMENT ITEM    DESIGN  DATA  SHEET\n"
               "  BODY OF ITEM 7\n"
               "\f\n"
               "  QOR                                    DETAILED BULK MATERIAL AND FIELD MANPOWER LISTING\n"
               " :  11:01:  007   1: PIPE\n");

    stream = fopen(template_path, "r");
    check(stream != NULL, "cannot open the template");
    ruxhtml_get_templates(stream);
    /* The flag is read with this program's own feof, so the library's reading must have changed
       the state of this very stream. */
    check(feof(stream) != 0, "the template was not read to its end");
    fclose(stream);

    items = list2_create();
    list2_append_to_end(items, "E007 PUMP", 7);
    /* One stream takes the pages, the bulk blocks and then the host's own line, so the file also
       shows that their order is kept. */
    stream = fopen(body_path, "w");
    check(stream != NULL, "cannot create the body file");
    check(RUX_Create_HTML_ItemPage(report_path, links, stream, &pages, "<p id=\"_DEST_PAGE_\">\n", items) == 1,
          "RUX_Create_HTML_ItemPage failed");
    check(RUX_Create_HTML_Bulks(report_path, stream, &bulks, "<p id=\"_DEST_BULK_\">\n", items) == 1,
          "RUX_Create_HTML_Bulks failed");
    check(fputs("written by the host\n", stream) >= 0, "the host cannot write its stream after the library");
    /* Closing flushes the stream; read_text opens the file again further down. */
    fclose(stream);
    list2_delete(items);

    /* The table is built in memory and not through a text stream, so its line ends stay plain \n. */
    check(strcmp(links, "<table>_LINKS_TABLE_START_ _LINKS_BODY_START_\n"
                        "<TR><a href=\"#ITEM7\">E007 PUMP</a></TR>\n"
                        "</table>_LINKS_TABLE_END_\n") == 0,
          "the links table does not hold the template's pieces");
    body = read_text(body_path);
    /* The 20 bytes are the 14 of the tag, a CRLF, the form feed with its CRLF, and the CR after
       that. */
    check(strncmp(body, "<p id=\"ITEM7\">\r\n\f\r\n\r\n", 20) == 0, "the item page does not start the body");
    check(strstr(body, "  BODY OF ITEM 7\r\n") != NULL, "the item page is not in the body");
    check(strstr(body, "<p id=\"BULK7\">\r\n :  11:01:  007   1: PIPE\r\n") != NULL, "the bulk block is not in the body");
    check(strstr(body, "\r\nwritten by the host\r\n") != NULL, "the host's own line is not after the library's");
    if (failures)
        fprintf(stderr, "--- body:\n%s\n--- links:\n%s\n", body, links);
    return failures ? 1 : 0;
}
