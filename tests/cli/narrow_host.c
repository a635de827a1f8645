/* A host that calls the DLL with narrow paths in its process's code page: the ANSI code page
   (built without a manifest: Windows-1252 under Wine) or UTF-8 (built with rptlink.exe's
   manifest). In a folder whose name the code page expresses and ASCII does not, it splits an
   item report into pages, writes its document, converts a project report into its navigation
   document (the load's part file beside it) and wraps a text; each output must be where it was
   asked, under its name, and nothing else may be left (no mangled name, no file of a call's
   own).
     narrow_host EXAMPLES_FOLDER WORK_FOLDER */
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

#include <rptlink/rptlink.h>
#include <vrlista.h>

static int failures = 0;

static void fail(const char *what)
{
    printf("FAILED: %s\n", what);
    ++failures;
}

/* The narrow form in the process's code page; 0 when it cannot express the text. */
static int narrow(const wchar_t *wide, char *out, int size)
{
    BOOL defaulted = FALSE;
    const int utf8 = GetACP() == CP_UTF8;
    const int length = WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, -1, out, size, NULL,
                                           utf8 ? NULL : &defaulted);
    return length > 0 && !defaulted;
}

static int exists(const wchar_t *path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

/* Fails for every name under folder that is not listed in expected (a null-ended list of names
   or, ending in "*", of prefixes). */
static void only_expected(const wchar_t *folder, const wchar_t *const *expected)
{
    wchar_t pattern[2048];
    swprintf(pattern, 2048, L"%ls\\*", folder);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!wcscmp(found.cFileName, L".") || !wcscmp(found.cFileName, L".."))
            continue;
        int listed = 0;
        for (const wchar_t *const *name = expected; *name && !listed; ++name) {
            const size_t length = wcslen(*name);
            listed = (*name)[length - 1] == L'*' ? !wcsncmp(found.cFileName, *name, length - 1)
                                                 : !wcscmp(found.cFileName, *name);
        }
        if (!listed) {
            char shown[1024];
            WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, shown, sizeof shown, NULL, NULL);
            printf("FAILED: left behind or misnamed: %s\n", shown);
            ++failures;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: narrow_host EXAMPLES_FOLDER WORK_FOLDER\n");
        return 2;
    }
    /* Letters of Windows-1252 for the ANSI host, of other scripts as well for the UTF-8 one. */
    const wchar_t *leaf = GetACP() == CP_UTF8 ? L"Отчёты Ä 報告" : L"Projekt Ölraffinerie";
    wchar_t folder[1024], pages[1100], report[1100], project[1100], page_template[1100], report_template[1100],
        nav_template[1100], document[1100], navigation[1100], wrapped[1100], part_file[1100], from[1100];
    swprintf(folder, 1024, L"%ls\\%ls", argv[2], leaf);
    CreateDirectoryW(argv[2], NULL);
    CreateDirectoryW(folder, NULL);
    swprintf(pages, 1100, L"%ls\\Seiten Ü", folder);
    CreateDirectoryW(pages, NULL);
    swprintf(report, 1100, L"%ls\\Bericht Ä.txt", folder);
    swprintf(project, 1100, L"%ls\\Projekt Ö.txt", folder);
    swprintf(part_file, 1100, L"%ls\\Projekt Ö.1p", folder);
    swprintf(page_template, 1100, L"%ls\\Seite ß.htm", folder);
    swprintf(report_template, 1100, L"%ls\\Vorlage é.htm", folder);
    swprintf(nav_template, 1100, L"%ls\\Navigation è.htm", folder);
    swprintf(document, 1100, L"%ls\\Dokument ä.htm", folder);
    swprintf(navigation, 1100, L"%ls\\Übersicht.htm", folder);
    swprintf(wrapped, 1100, L"%ls\\Text ü.htm", folder);
    const wchar_t *copies[][2] = {{L"item-report.txt", report},
                                  {L"project-report-contents.txt", project},
                                  {L"item-page-template.htm", page_template},
                                  {L"item-report-template.htm", report_template},
                                  {L"navigation-template.htm", nav_template}};
    for (size_t i = 0; i < sizeof copies / sizeof copies[0]; ++i) {
        swprintf(from, 1100, L"%ls\\%ls", argv[1], copies[i][0]);
        if (!CopyFileW(from, copies[i][1], FALSE))
            fail("cannot copy an example");
    }

    char n_report[2048], n_project[2048], n_pages[2048], n_page_template[2048], n_report_template[2048],
        n_nav_template[2048], n_document[2048], n_navigation[2048], n_wrapped[2048];
    if (!narrow(report, n_report, 2048) || !narrow(project, n_project, 2048) || !narrow(pages, n_pages, 2048) ||
        !narrow(page_template, n_page_template, 2048) || !narrow(report_template, n_report_template, 2048) ||
        !narrow(nav_template, n_nav_template, 2048) || !narrow(document, n_document, 2048) ||
        !narrow(navigation, n_navigation, 2048) || !narrow(wrapped, n_wrapped, 2048)) {
        fail("the code page cannot express the paths");
        return 1;
    }

    rl_list numbers = list2_create(), names = list2_create(), texts = list2_create(), items = list2_create();
    if (!RUX_Create_indiv_files(n_report, n_page_template, n_pages, numbers, names, texts, items))
        fail("RUX_Create_indiv_files");
    wchar_t page[1200];
    swprintf(page, 1200, L"%ls\\IT000021.htm", pages);
    if (!exists(page))
        fail("no page IT000021.htm");
    if (!rux_to_html(n_report, n_report_template, n_document, items, names, 0) || !exists(document))
        fail("rux_to_html");
    if (sp_link_splitter_htm(n_project, n_nav_template, n_navigation, NULL, items, names, 0) != 0 ||
        !exists(navigation) || !exists(part_file))
        fail("sp_link_splitter_htm");
    if (!ruv_extract_create_htm_file("Grüße", n_wrapped) || !exists(wrapped))
        fail("ruv_extract_create_htm_file");
    list2_delete(numbers);
    list2_delete(names);
    list2_delete(texts);
    list2_delete(items);

    const wchar_t *in_folder[] = {L"Seiten Ü", L"Bericht Ä.txt", L"Projekt Ö.txt", L"Projekt Ö.1p", L"Seite ß.htm",
                                  L"Vorlage é.htm", L"Navigation è.htm", L"Dokument ä.htm", L"Übersicht.htm",
                                  L"Text ü.htm", NULL};
    const wchar_t *in_pages[] = {L"IT0000*", NULL};
    only_expected(folder, in_folder);
    only_expected(pages, in_pages);
    printf("code page %u: %d failures\n", GetACP(), failures);
    return failures ? 1 : 0;
}
