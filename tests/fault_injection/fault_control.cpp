/*
 * Lets a test make one chosen request fail: the program's operator new and the library's fault
 * points draw on one shared plan. arm() resets the plan and starts the count, fails_now() compares
 * the number of a request with the planned one, and disarm() stops the count and hands back the
 * record. Memory goes through allocate() and release(), which mark blocks so that those made under
 * a plan are counted until they are freed. Calls into the sibling libraries pass through wrappers
 * that hold a pause meanwhile. The shared state takes no lock, so requests are expected from one
 * thread at a time.
 */
#include "fault_control.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#if defined(_WIN32)
#include <malloc.h>
#endif
#include <new>
#include <string>

#include "frame/fault_injection.h"
#include "vrlista.h"

namespace rptlink::fault {

namespace {

struct plan_state {
    bool armed = false;
    request_kind kind = request_kind::memory;
    // Counted from 1; with 0 nothing fails, because requests is raised before the comparison.
    long fail_at = 0;
    long requests = 0;
    bool injected = false;
    // A depth, not a flag, so that pauses may nest: counting resumes when the outermost one ends.
    int paused = 0;
    // arm() leaves this alone, so blocks still held from an earlier plan stay in the count.
    long live = 0;
    // Points at a string literal, so recording a failure needs no allocation.
    const char *failed = "";
    char path[4096] = "";
};

// Plain storage, so that it is there before the first allocation of the program.
plan_state state;

std::function<bool(const std::string &)> &open_hook()
{
    // Built at first use and kept apart from plan_state, which has to stay free of run-time
    // construction.
    static std::function<bool(const std::string &)> hook;
    return hook;
}

bool counting(request_kind kind) { return state.armed && state.paused == 0 && state.kind == kind; }

// Counts one request; true when it is the one to fail.
bool fails_now(request_kind kind, const char *what, const char *path = nullptr)
{
    if (!counting(kind))
        return false;
    // Equality lets exactly one request fail. With fail_at 3, requests 1 and 2 pass, 3 fails, and
    // 4 onwards pass but still raise the total that disarm() reports.
    if (++state.requests != state.fail_at)
        return false;
    state.injected = true;
    state.failed = what;
    // A path of more than 4095 characters is cut to fit; a null one is recorded as empty.
    std::snprintf(state.path, sizeof state.path, "%s", path ? path : "");
    return true;
}

const char *request_name(rptlink::fault_point point)
{
    switch (point) {
    case rptlink::fault_point::allocation:
        return "allocation";
    case rptlink::fault_point::open:
        return "open";
    case rptlink::fault_point::write:
        return "write";
    case rptlink::fault_point::close:
        return "close";
    case rptlink::fault_point::seek:
        return "seek";
    case rptlink::fault_point::rename:
        return "rename";
    case rptlink::fault_point::remove:
        return "remove";
    }
    return "";
}

// Every block carries a header in front of it: whether it counts as the library's, and how far
// the block's start lies before the pointer handed out.
constexpr std::uint32_t tracked_mark = 0x7a11ed01;
constexpr std::uint32_t plain_mark = 0x91a1e502;
// Pads to 16 bytes, so that the smallest alignment allocate() uses leaves exactly enough room for
// it.
struct block_header {
    std::uint32_t mark;
    std::uint32_t offset;
    std::uint64_t unused;
};
static_assert(sizeof(block_header) == 16);

// Reserves one alignment unit in front of the user's bytes and puts the header at the end of that
// unit. For 100 bytes aligned to 64 the block has 164 bytes: the user's pointer is at 64, the
// header at 48, and offset holds 64. A size of 0 still gets one byte of its own.
void *allocate(std::size_t size, std::size_t alignment) noexcept
{
    // A smaller alignment would leave less than a header's room before the user's pointer.
    if (alignment < sizeof(block_header))
        alignment = sizeof(block_header);
#if defined(_WIN32)
    void *block = _aligned_malloc(alignment + (size ? size : 1), alignment);
    if (!block)
        return nullptr;
#else
    void *block = nullptr;
    if (posix_memalign(&block, alignment, alignment + (size ? size : 1)) != 0)
        return nullptr;
#endif
    auto *user = static_cast<unsigned char *>(block) + alignment;
    auto *header = reinterpret_cast<block_header *>(user) - 1;
    // Looks at the plan but not at its kind: memory taken while file operations are being counted
    // is watched for loss too.
    const bool tracked = state.armed && state.paused == 0;
    header->mark = tracked ? tracked_mark : plain_mark;
    header->offset = static_cast<std::uint32_t>(alignment);
    if (tracked)
        ++state.live;
    return user;
}

// The mark made at allocation decides, not the present plan: a tracked block lowers the count even
// when it is freed after disarm() or during a pause.
void release(void *pointer) noexcept
{
    if (!pointer)
        return;
    auto *header = static_cast<block_header *>(pointer) - 1;
    if (header->mark == tracked_mark)
        --state.live;
    else if (header->mark != plain_mark) {
        std::fprintf(stderr, "a block that this allocator did not allocate was released\n");
        std::abort();
    }
    // Cleared before the block goes back, so that this header no longer passes for that of a block
    // in use.
    header->mark = 0;
#if defined(_WIN32)
    _aligned_free(static_cast<unsigned char *>(pointer) - header->offset);
#else
    // The offset leads back to the address the system gave; most forms of delete are not told the
    // alignment.
    std::free(static_cast<unsigned char *>(pointer) - header->offset);
#endif
}

void *allocate_or_throw(std::size_t size, std::size_t alignment)
{
    // Asked before any memory is taken, so an injected failure leaves nothing to free. A real
    // shortage throws the same exception but leaves injected false.
    if (fails_now(request_kind::memory, "new"))
        throw std::bad_alloc();
    if (void *block = allocate(size, alignment))
        return block;
    throw std::bad_alloc();
}

void *allocate_or_null(std::size_t size, std::size_t alignment) noexcept
{
    if (fails_now(request_kind::memory, "new"))
        return nullptr;
    return allocate(size, alignment);
}

}  // namespace

void arm(request_kind kind, long fail_at)
{
    state.kind = kind;
    state.fail_at = fail_at;
    state.requests = 0;
    state.injected = false;
    state.failed = "";
    state.path[0] = '\0';
    state.armed = true;
}

run_record disarm()
{
    // Must come first: the strings of the record may allocate, and while armed they would be
    // counted, tracked or even made to fail.
    state.armed = false;
    return {state.requests, state.injected, state.failed, state.path};
}

void set_open_hook(std::function<bool(const std::string &)> hook)
{
    pause quiet;
    open_hook() = std::move(hook);
}

long live_blocks() { return state.live; }

pause::pause() { ++state.paused; }
pause::~pause() { --state.paused; }

}  // namespace rptlink::fault

namespace {

// A check of the sweeps themselves: with RPTLINK_FAULT_POINTS_OFF set in the environment, the
// library's fault points never fail, as if they were missing, and every sweep of file operations
// must fail (tests/fault_injection/fault_tests.cmake runs them so).
bool fault_points_off()
{
    // Read once; a later change of the environment has no effect.
    static const bool off = std::getenv("RPTLINK_FAULT_POINTS_OFF") != nullptr;
    return off;
}

}  // namespace

// The library's own requests.
bool rptlink::injected_fault(fault_point point, const char *path) noexcept
{
    using namespace rptlink::fault;
    // A pause also keeps a hook that itself reaches a fault point from being asked again.
    if (state.paused != 0 || fault_points_off())
        return false;
    // An open that the hook refuses returns before fails_now(), so it is neither counted nor
    // recorded; one it lets through is counted as usual.
    if (point == fault_point::open && open_hook()) {
        // Covers the path's copy and the hook's own allocations. It has to end with this block, or
        // fails_now() below would find counting paused and skip the open.
        pause quiet;
        // This function is noexcept, so an exception must not leave it; a throwing hook ends the
        // program with its message instead.
        try {
            if (open_hook()(path ? path : ""))
                return true;
        } catch (const std::exception &error) {
            std::fprintf(stderr, "the open hook failed: %s\n", error.what());
            std::abort();
        } catch (...) {
            std::abort();
        }
    }
    // Allocation points share one sequence with operator new: for new, allocation, new and fail_at
    // 2, the library's allocation fails. The other points are numbered together as file
    // operations.
    return fails_now(point == fault_point::allocation ? request_kind::memory : request_kind::file_operation,
                     request_name(point), path);
}

// ---- operator new and delete of the whole program ------------------------------------------

using rptlink::fault::allocate_or_null;
using rptlink::fault::allocate_or_throw;
using rptlink::fault::release;

constexpr std::size_t default_alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// The forms of new and delete have to be replaced together, since release() aborts on a block
// without one of the two marks.
void *operator new(std::size_t size) { return allocate_or_throw(size, default_alignment); }
void *operator new[](std::size_t size) { return allocate_or_throw(size, default_alignment); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return allocate_or_null(size, default_alignment); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return allocate_or_null(size, default_alignment); }
void *operator new(std::size_t size, std::align_val_t alignment)
{
    return allocate_or_throw(size, static_cast<std::size_t>(alignment));
}
void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocate_or_throw(size, static_cast<std::size_t>(alignment));
}
void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return allocate_or_null(size, static_cast<std::size_t>(alignment));
}
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return allocate_or_null(size, static_cast<std::size_t>(alignment));
}

void operator delete(void *pointer) noexcept { release(pointer); }
void operator delete[](void *pointer) noexcept { release(pointer); }
void operator delete(void *pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void *pointer, std::size_t) noexcept { release(pointer); }
void operator delete(void *pointer, const std::nothrow_t &) noexcept { release(pointer); }
void operator delete[](void *pointer, const std::nothrow_t &) noexcept { release(pointer); }
void operator delete(void *pointer, std::align_val_t) noexcept { release(pointer); }
void operator delete[](void *pointer, std::align_val_t) noexcept { release(pointer); }
void operator delete(void *pointer, std::size_t, std::align_val_t) noexcept { release(pointer); }
void operator delete[](void *pointer, std::size_t, std::align_val_t) noexcept { release(pointer); }
void operator delete(void *pointer, std::align_val_t, const std::nothrow_t &) noexcept { release(pointer); }
void operator delete[](void *pointer, std::align_val_t, const std::nothrow_t &) noexcept { release(pointer); }

// ---- the sibling libraries, reached through the linker's --wrap -----------------------------
// Each call runs with counting paused, so that the stand-ins' own allocations never fail.

extern "C" {

rl_list __real_list2_create(void);
void __real_list2_delete(rl_list list);
void __real_list2_append_to_end(rl_list list, const char *text, uint64_t data);
void __real_list2_append(rl_list list, const char *text, int data);
void __real_list2_add_item(rl_list list, const char *text, int position, int data);
void __real_list2_replace_data_location(rl_list list, int position, const char *text, uint64_t data);
rl_list __real_list2_copy(rl_list list);
rl_list __real_list2_copy_sorted(rl_list list);
int __real_list2_member(rl_list list, const char *text);
int __real_list2_get_data(rl_list list, const char *text);
int __real_list2_get_item_location(rl_list list, const char *text);
void __real_m_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void __real_timefunc_get_local_time(char *buffer);
// The object database's members, by their mangled names; the object is the first argument.
void __real__ZN6CvrODBC1EmPKci(void *self, unsigned long odb_id, const char *name_buffer, int flags);
// In these names C1 and D1 stand for the constructor and destructor of a complete object; both
// work on storage that the caller provides.
void __real__ZN6CvrODBD1Ev(void *self);
int __real__ZN6CvrODB4OpenEi(void *self, int mode);
int __real__ZN6CvrODB8GetValueEPKcS1_Pci(void *self, const char *object, const char *attribute, char *value,
                                           int flags);
int __real__ZN6CvrODB5CloseEi(void *self, int flags);

// The pause lasts until the real call has returned. What is allocated through operator new inside
// gets the plain mark, so a list the host still holds does not count as a lost block.
rl_list __wrap_list2_create(void)
{
    rptlink::fault::pause quiet;
    return __real_list2_create();
}
void __wrap_list2_delete(rl_list list)
{
    rptlink::fault::pause quiet;
    __real_list2_delete(list);
}
void __wrap_list2_append_to_end(rl_list list, const char *text, uint64_t data)
{
    rptlink::fault::pause quiet;
    __real_list2_append_to_end(list, text, data);
}
void __wrap_list2_append(rl_list list, const char *text, int data)
{
    rptlink::fault::pause quiet;
    __real_list2_append(list, text, data);
}
void __wrap_list2_add_item(rl_list list, const char *text, int position, int data)
{
    rptlink::fault::pause quiet;
    __real_list2_add_item(list, text, position, data);
}
void __wrap_list2_replace_data_location(rl_list list, int position, const char *text, uint64_t data)
{
    rptlink::fault::pause quiet;
    __real_list2_replace_data_location(list, position, text, data);
}
rl_list __wrap_list2_copy(rl_list list)
{
    rptlink::fault::pause quiet;
    return __real_list2_copy(list);
}
rl_list __wrap_list2_copy_sorted(rl_list list)
{
    rptlink::fault::pause quiet;
    return __real_list2_copy_sorted(list);
}
int __wrap_list2_member(rl_list list, const char *text)
{
    rptlink::fault::pause quiet;
    return __real_list2_member(list, text);
}
int __wrap_list2_get_data(rl_list list, const char *text)
{
    rptlink::fault::pause quiet;
    return __real_list2_get_data(list, text);
}
int __wrap_list2_get_item_location(rl_list list, const char *text)
{
    rptlink::fault::pause quiet;
    return __real_list2_get_item_location(list, text);
}
// Variable arguments cannot be passed on to another function that takes "...", so the text is
// finished here and handed over as one string.
__attribute__((format(printf, 1, 2))) void __wrap_m_printf(const char *format, ...)
{
    rptlink::fault::pause quiet;
    if (!format)
        return;
    std::va_list arguments;
    va_start(arguments, format);
    // The measuring pass uses up its argument list, so the writing pass needs one of its own.
    std::va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // "RG-%d" with 119 measures 6: six characters are reserved, and the second pass writes them
    // and the terminator, hence size() + 1. A negative length, a formatting error, gives an empty
    // message.
    std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(message.data(), message.size() + 1, format, arguments);
    va_end(arguments);
    // Passed as an argument, so that a percent sign in the finished text is not read as a
    // conversion.
    __real_m_printf("%s", message.c_str());
}
void __wrap_timefunc_get_local_time(char *buffer)
{
    rptlink::fault::pause quiet;
    __real_timefunc_get_local_time(buffer);
}
void __wrap__ZN6CvrODBC1EmPKci(void *self, unsigned long odb_id, const char *name_buffer, int flags)
{
    rptlink::fault::pause quiet;
    __real__ZN6CvrODBC1EmPKci(self, odb_id, name_buffer, flags);
}
void __wrap__ZN6CvrODBD1Ev(void *self)
{
    rptlink::fault::pause quiet;
    __real__ZN6CvrODBD1Ev(self);
}
// Open, GetValue and Close hand back the real result unchanged; no plan is consulted here, so a
// failure seen by the caller is the database's own.
int __wrap__ZN6CvrODB4OpenEi(void *self, int mode)
{
    rptlink::fault::pause quiet;
    return __real__ZN6CvrODB4OpenEi(self, mode);
}
int __wrap__ZN6CvrODB8GetValueEPKcS1_Pci(void *self, const char *object, const char *attribute, char *value, int flags)
{
    rptlink::fault::pause quiet;
    return __real__ZN6CvrODB8GetValueEPKcS1_Pci(self, object, attribute, value, flags);
}
int __wrap__ZN6CvrODB5CloseEi(void *self, int flags)
{
    rptlink::fault::pause quiet;
    return __real__ZN6CvrODB5CloseEi(self, flags);
}

}  // extern "C"
