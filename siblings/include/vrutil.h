/* Utility library: user messages and small text helpers. */
#ifndef VRUTIL_H
#define VRUTIL_H

#include "sibling_api.h"

#ifdef VRUTIL_BUILDING
#define VRUTIL_API SIBLING_EXPORT
#else
#define VRUTIL_API SIBLING_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
/* Lets the compiler check calls: the format is parameter 1 and its values start at parameter 2, so
   an int passed for %s draws a warning. */
#define VRUTIL_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define VRUTIL_PRINTF_FORMAT
#endif

/* Text that may hold a percent sign must be passed as the value of a "%s", not as the format
   itself. */
VRUTIL_API void m_printf(const char *format, ...) VRUTIL_PRINTF_FORMAT;
VRUTIL_API void str_del_blanks(char *text);
VRUTIL_API void str_del_blanks_trailing(char *text);
VRUTIL_API void to_init_caps(char *text);
VRUTIL_API void do_str_extract(const char *source, int from, int to, char *destination);
VRUTIL_API void timefunc_get_local_time(char *buffer); /* 512 bytes */

typedef void (*vrutil_message_handler)(const char *message);
VRUTIL_API void vrutil_set_message_handler(vrutil_message_handler handler); /* null: the default */

#ifdef __cplusplus
}
#endif

#endif
