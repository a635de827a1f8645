/* rptlink: linked HTML from the fixed-width, paginated reports of a cost-estimating
   application. Plain functions; paths and texts are NUL-terminated 8-bit strings. */
#ifndef RPTLINK_H
#define RPTLINK_H

#include <stdint.h>
#include <stdio.h>

#if defined(_WIN32)
#if defined(RPTLINK_BUILDING)
#define RPTLINK_API __declspec(dllexport)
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

#ifdef __cplusplus
extern "C" {
#endif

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

/* Wraps text into a minimal HTML page at path. 1 when written, 0 when it cannot be. */
RPTLINK_API int ruv_extract_create_htm_file(const char *text, const char *path);

#ifdef __cplusplus
}
#endif

#endif
