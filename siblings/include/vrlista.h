/* List library: lists of texts, each entry carrying a 64-bit data word. */
#ifndef VRLISTA_H
#define VRLISTA_H

#include <stdint.h>
#include "sibling_api.h"

#ifdef VRLISTA_BUILDING
#define VRLISTA_API SIBLING_EXPORT
#else
#define VRLISTA_API SIBLING_IMPORT
#endif

#ifndef RL_LIST_DEFINED
#define RL_LIST_DEFINED
typedef uint64_t rl_list; /* 0 is never a valid handle */
#endif

#ifdef __cplusplus
extern "C" {
#endif

VRLISTA_API rl_list list2_create(void);
VRLISTA_API void list2_delete(rl_list list);
VRLISTA_API int list2_length(rl_list list);
VRLISTA_API void list2_append_to_end(rl_list list, const char *text, uint64_t data);
/* The data word is sign-extended: -1 is stored as 0xFFFFFFFFFFFFFFFF. */
VRLISTA_API void list2_append(rl_list list, const char *text, int data);
/* A negative position inserts at the front, one at or past the end appends. */
VRLISTA_API void list2_add_item(rl_list list, const char *text, int position, int data);
VRLISTA_API int list2_member(rl_list list, const char *text);
/* The text belongs to the list, so copy it before changing or deleting the list. Null when
   position is out of range, with *data untouched. */
VRLISTA_API const char *list2_get_item(rl_list list, int position, uint64_t *data);
/* Gives 0 both for a missing text and for a stored 0; list2_member tells them apart. */
VRLISTA_API int list2_get_data(rl_list list, const char *text);
VRLISTA_API int list2_get_item_location(rl_list list, const char *text);
VRLISTA_API void list2_replace_data_location(rl_list list, int position, const char *text,
                                             uint64_t data);
/* The caller deletes the copy; an unknown handle yields a new empty list. */
VRLISTA_API rl_list list2_copy(rl_list list);
VRLISTA_API rl_list list2_copy_sorted(rl_list list);

#ifdef __cplusplus
}
#endif

#endif
