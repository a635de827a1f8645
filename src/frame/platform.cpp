/*
 * Appends a file to an open stream through Linux's copy_file_range; other systems get not_done,
 * which leaves the copying to the caller.
 */
#include "platform.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace rptlink {

#if defined(__linux__)

file_copy copy_file_into(std::FILE *to, const char *from_path)
{
    // The copy writes through the descriptor, past the stream's buffer; text still buffered would
    // otherwise land after the copied bytes.
    if (std::fflush(to) != 0)
        return file_copy::failed;
    const int from = open(from_path, O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return file_copy::not_done;
    struct stat source {};
    if (fstat(from, &source) != 0) {
        close(from);
        return file_copy::not_done;
    }
    // The stream's own position moves on with the copy: it writes at the end of the file.
    off_t left = source.st_size;
    bool copied_some = false;
    while (left > 0) {
        const ssize_t copied = copy_file_range(from, nullptr, fileno(to), nullptr, static_cast<std::size_t>(left), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        // Zero means the source ended before its recorded size; going on would loop forever.
        if (copied <= 0)
            break;
        left -= copied;
        copied_some = true;
    }
    close(from);
    if (left == 0)
        return file_copy::done;
    // Of 100 bytes, a stop after 40 gives failed, a stop at 0 not_done.
    return copied_some ? file_copy::failed : file_copy::not_done;
}

#else

file_copy copy_file_into(std::FILE *, const char *) { return file_copy::not_done; }

#endif

}  // namespace rptlink
