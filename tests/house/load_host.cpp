// A host that loads the library the way a host does, by dlopen() after its siblings, and watches
// what the load asks for: operator new is replaced by a version that counts and, while armed,
// fails the first request, as a host short of memory would; malloc is replaced by a version that
// notes who called it. The library's static initialisers must ask for nothing, so the load
// succeeds and no request came from the library.
//
//   rptlink_load_host LIBRARY SIBLING...
//
// Linux only: it replaces malloc through glibc's __libc_* functions and tells the callers apart
// with dladdr(); a Windows DLL's allocations go through its own run-time's heap, which a host
// cannot replace this way.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void __libc_free(void *pointer);
}

namespace {

// Plain storage only: these are used before main and by the loader itself.
bool armed = false;
long new_requests = 0;
bool new_failed = false;
constexpr int caller_capacity = 4096;
void *malloc_callers[caller_capacity];
int malloc_calls = 0;

void note_malloc(void *caller)
{
    if (armed && malloc_calls < caller_capacity)
        malloc_callers[malloc_calls] = caller;
    if (armed)
        ++malloc_calls;
}

void *counted_new(std::size_t size)
{
    if (armed) {
        ++new_requests;
        if (new_requests == 1) {
            new_failed = true;
            throw std::bad_alloc();
        }
    }
    if (void *block = __libc_malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

}  // namespace

extern "C" {
void *malloc(std::size_t size)
{
    note_malloc(__builtin_return_address(0));
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size)
{
    note_malloc(__builtin_return_address(0));
    return __libc_calloc(count, size);
}
void *realloc(void *pointer, std::size_t size)
{
    note_malloc(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}
void free(void *pointer) { __libc_free(pointer); }
}

void *operator new(std::size_t size) { return counted_new(size); }
void *operator new[](std::size_t size) { return counted_new(size); }
void operator delete(void *pointer) noexcept { __libc_free(pointer); }
void operator delete[](void *pointer) noexcept { __libc_free(pointer); }
void operator delete(void *pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete[](void *pointer, std::size_t) noexcept { __libc_free(pointer); }

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LIBRARY SIBLING...\n", argv[0]);
        return 2;
    }
    // The siblings (and what they link) first: their own loading is not the library's.
    for (int i = 2; i < argc; ++i) {
        if (!dlopen(argv[i], RTLD_NOW | RTLD_GLOBAL)) {
            std::fprintf(stderr, "the sibling %s does not load: %s\n", argv[i], dlerror());
            return 1;
        }
    }

    armed = true;
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    armed = false;

    if (!library) {
        std::fprintf(stderr, "the library does not load: %s\n", dlerror());
        return 1;
    }
    int failures = 0;
    if (new_requests != 0) {
        std::fprintf(stderr, "loading the library asked operator new %ld times%s\n", new_requests,
                     new_failed ? " (the first failed, and the load went on)" : "");
        ++failures;
    }
    // The loader and the C library allocate for the load themselves; the library may not.
    Dl_info library_info{};
    if (!dladdr(dlsym(library, "get_item_name"), &library_info) || !library_info.dli_fbase) {
        std::fprintf(stderr, "the library's exports cannot be found\n");
        return 1;
    }
    for (int i = 0; i < malloc_calls && i < caller_capacity; ++i) {
        Dl_info caller{};
        if (dladdr(malloc_callers[i], &caller) && caller.dli_fbase == library_info.dli_fbase) {
            std::fprintf(stderr, "loading the library asked malloc from %s\n",
                         caller.dli_sname ? caller.dli_sname : "the library");
            ++failures;
        }
    }
    if (failures == 0)
        std::printf("the library loaded and asked for no memory (%d requests of the loader)\n", malloc_calls);
    return failures == 0 ? 0 : 1;
}
