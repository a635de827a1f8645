/*
 * Allocates, resizes and fills the C heap blocks in which texts are handed out, and computes the
 * status character from a text's length. Both allocation functions ask injected_fault() first and
 * report failure as null; to_heap_text() turns that null into std::bad_alloc.
 */
#include "heap_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fault_injection.h"

namespace rptlink {

char status_character(std::size_t length)
{
    constexpr std::size_t part = 6100;
    if (length <= part)
        return '1';
    // Rounds up: 8200 gives 18299 / 6100 = 2, while 8201 gives 18300 / 6100 = 3.
    std::size_t count = (length + 4000 + part - 1) / part;
    constexpr std::size_t largest_count = 255 - '0';
    count = std::clamp<std::size_t>(count, 2, largest_count);
    return static_cast<char>(static_cast<unsigned char>('0' + count));
}

void *allocate_heap_block(std::size_t size) noexcept
{
    return injected_fault(fault_point::allocation) ? nullptr : std::malloc(size);
}

void *resize_heap_block(void *block, std::size_t size) noexcept
{
    // After a null result the old block is still allocated and still the caller's to release.
    return injected_fault(fault_point::allocation) ? nullptr : std::realloc(block, size);
}

char *to_heap_text(std::string_view text)
{
    char *copy = static_cast<char *>(allocate_heap_block(text.size() + 1));
    if (!copy)
        throw std::bad_alloc();
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

void copy_to_caller_buffer(char *buffer, std::size_t capacity, std::string_view text)
{
    if (!buffer || capacity == 0)
        return;
    // One byte is kept for the NUL: capacity 5 cuts "abcdef" to "abcd".
    const std::size_t length = std::min(text.size(), capacity - 1);
    if (length)
        std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

}  // namespace rptlink
