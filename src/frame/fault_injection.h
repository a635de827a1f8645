// The places where the library asks for memory for a text it hands out, or opens, writes,
// closes or moves in a file, or renames or removes one. In a normal build nothing is asked here
// and every test below is a constant false. A test build with RPTLINK_FAULT_INJECTION defines
// injected_fault() in its test program, which decides whether this request is the one to fail,
// so that every failure path of an export can be walked one request at a time.
#ifndef RPTLINK_FRAME_FAULT_INJECTION_H
#define RPTLINK_FRAME_FAULT_INJECTION_H

namespace rptlink {

enum class fault_point {
    allocation,  // memory for a text handed to the host (malloc, realloc)
    open,        // a file opened for reading, created or opened for appending; path given
    write,       // a write into a file the library created
    close,       // the close of a file the library wrote
    seek,        // a move to a byte offset
    rename,      // a file given another name, claiming or replacing it; the new name given
    remove,      // the removal of a file of the call's own; path given
};

#if defined(RPTLINK_FAULT_INJECTION)
// True when this request is to fail as if the system had refused it.
bool injected_fault(fault_point point, const char *path = nullptr) noexcept;
#else
constexpr bool injected_fault(fault_point, const char * = nullptr) noexcept { return false; }
#endif

}  // namespace rptlink

#endif
