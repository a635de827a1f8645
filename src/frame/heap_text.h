// Texts handed to the host: allocated with malloc, so that the library's own free exports
// (and free() inside the library) release them. Page texts carry a status character first.
#ifndef RPTLINK_FRAME_HEAP_TEXT_H
#define RPTLINK_FRAME_HEAP_TEXT_H

#include <cstddef>
#include <string_view>

namespace rptlink {

// The status character of a page text of this length (status character included): "1" up to
// 6100 characters, else "0" plus the smallest count n >= 2 with n * 6100 >= length + 4000. The
// count is held at 207, the largest whose character still fits a byte, so that a text of over
// 1.2 MB never starts with a wrapped-around character (a NUL would make it read as empty).
char status_character(std::size_t length);

// A block of the C run-time's heap (malloc), and the same block resized (realloc): what the host
// releases with the library's free exports. Null when memory is short (a resized block then
// stays as it was).
void *allocate_heap_block(std::size_t size) noexcept;
void *resize_heap_block(void *block, std::size_t size) noexcept;

// A malloc'd copy of text; throws std::bad_alloc when memory is short.
char *to_heap_text(std::string_view text);

// Copies text into a caller's buffer of capacity bytes, cut so that it ends with its NUL there.
void copy_to_caller_buffer(char *buffer, std::size_t capacity, std::string_view text);

}  // namespace rptlink

#endif
