/*
 * Binds six stdio functions of a host's C run-time and sends reads and writes of the host's
 * streams through them. On Windows, of_host takes a DLL name from the environment or the
 * executable's import table and resolves the functions into one table; elsewhere the table holds
 * the library's own functions. If one function cannot be resolved, host_runtime gets no table, so
 * usable() has to be asked before any stream call. The reader and the writer hold a reference to
 * the host_runtime, which must outlive them.
 */
#include "host_streams.h"

#include <algorithm>
#include <cctype>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace rptlink {

namespace {

constexpr std::string_view universal_runtime = "ucrtbase.dll";

std::string lower_case(std::string_view text)
{
    std::string lower(text);
    // tolower is defined only for EOF and unsigned char values, so a negative char is converted
    // first.
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool is_versioned_msvcr(std::string_view name)
{
    // msvcrNNN.dll, and the debug builds msvcrNNNd.dll
    constexpr std::string_view stem = "msvcr";
    constexpr std::string_view suffix = ".dll";
    if (!name.starts_with(stem) || !name.ends_with(suffix))
        return false;
    // The stem and the suffix cannot overlap, so the length never wraps: "msvcr120d.dll" leaves
    // "120d", then "120". "msvcrt.dll" leaves "t", which fails the digit test, so the caller
    // compares that name separately.
    std::string_view version = name.substr(stem.size(), name.size() - stem.size() - suffix.size());
    if (version.ends_with('d'))
        version.remove_suffix(1);
    return !version.empty() && std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> c_runtime_of_import(std::string_view dll_name)
{
    const std::string name = lower_case(dll_name);
    if (name == universal_runtime || name == "ucrtbased.dll" || name == "api-ms-win-crt-stdio-l1-1-0.dll")
        return std::string(universal_runtime);
    if (name == "msvcrt.dll" || is_versioned_msvcr(name))
        return name;
    return std::nullopt;
}

#if defined(_WIN32)

struct host_runtime::functions {
    HMODULE module = nullptr;
    bool loaded_here = false;  // released with FreeLibrary when the call ends
    char *(__cdecl *gets)(char *, int, std::FILE *) = nullptr;
    int(__cdecl *getc)(std::FILE *) = nullptr;
    int(__cdecl *ungetc)(int, std::FILE *) = nullptr;
    int(__cdecl *eof)(std::FILE *) = nullptr;
    int(__cdecl *error)(std::FILE *) = nullptr;
    std::size_t(__cdecl *write)(const void *, std::size_t, std::size_t, std::FILE *) = nullptr;

    ~functions()
    {
        // A handle from GetModuleHandleA carries no reference of its own; freeing it would take
        // away one that belongs to someone else.
        if (loaded_here && module)
            FreeLibrary(module);
    }

    template <typename Function>
    bool resolve(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
        return function != nullptr;
    }

    bool resolve_all()
    {
        // Stops at the first name not found; the caller then drops the whole table, so no partly
        // filled one is ever used.
        return resolve(gets, "fgets") && resolve(getc, "fgetc") && resolve(ungetc, "ungetc") && resolve(eof, "feof") &&
               resolve(error, "ferror") && resolve(write, "fwrite");
    }
};

namespace {

// The C run-time named in the import table of the process's executable, if any.
std::optional<std::string> runtime_imported_by_executable()
{
    // A null name gives the load address of the process's executable. Its headers are read from
    // the mapped image, so relative addresses are simply added to this base.
    const auto *base = reinterpret_cast<const unsigned char *>(GetModuleHandleW(nullptr));
    if (!base)
        return std::nullopt;
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return std::nullopt;
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    // The import directory may be read only when the header declares more entries than its index.
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC ||
        nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
        return std::nullopt;
    const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const std::size_t count = imports.Size / sizeof(IMAGE_IMPORT_DESCRIPTOR);
    const auto *descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
    // The list ends at a descriptor without a name or at the directory's size, whichever comes
    // first. The first import that c_runtime_of_import recognises decides.
    for (std::size_t i = 0; imports.VirtualAddress && i < count && descriptor[i].Name != 0; ++i)
        if (auto runtime = c_runtime_of_import(reinterpret_cast<const char *>(base + descriptor[i].Name)))
            return runtime;
    return std::nullopt;
}

std::optional<std::string> runtime_named_by_environment()
{
    char value[MAX_PATH + 1];
    const DWORD length = GetEnvironmentVariableA("RPTLINK_HOST_CRT", value, sizeof value);
    // On success the length excludes the terminator; for a value that does not fit it is the size
    // needed, which is at least the buffer's. An unset or too long value counts as not given.
    if (length == 0 || length >= sizeof value)
        return std::nullopt;
    return std::string(value, length);
}

}  // namespace

host_runtime host_runtime::of_host()
{
    host_runtime runtime;
    auto table = std::make_unique<functions>();
    // A name from the environment is final: if that DLL does not load, the import table is not
    // tried and the result is unusable.
    if (std::optional<std::string> named = runtime_named_by_environment()) {
        runtime.name_ = *named;
        table->module = LoadLibraryA(named->c_str());
        table->loaded_here = table->module != nullptr;
    } else {
        runtime.name_ = runtime_imported_by_executable().value_or(std::string(universal_runtime));
        // A run-time already in the process is preferred, since its functions are the ones the
        // host's streams belong to; loading is the fallback.
        table->module = GetModuleHandleA(runtime.name_.c_str());
        if (!table->module) {
            table->module = LoadLibraryA(runtime.name_.c_str());
            table->loaded_here = table->module != nullptr;
        }
    }
    // On failure the table is destroyed on return, which also releases a module loaded above.
    if (table->module && table->resolve_all())
        runtime.functions_ = std::move(table);
    return runtime;
}

#else

// Host and library share the C library: its own functions serve.
struct host_runtime::functions {
    char *(*gets)(char *, int, std::FILE *) = [](char *buffer, int size, std::FILE *stream) {
        return std::fgets(buffer, size, stream);
    };
    int (*getc)(std::FILE *) = [](std::FILE *stream) { return std::fgetc(stream); };
    int (*ungetc)(int, std::FILE *) = [](int c, std::FILE *stream) { return std::ungetc(c, stream); };
    int (*eof)(std::FILE *) = [](std::FILE *stream) { return std::feof(stream); };
    int (*error)(std::FILE *) = [](std::FILE *stream) { return std::ferror(stream); };
    std::size_t (*write)(const void *, std::size_t, std::size_t, std::FILE *) =
        [](const void *data, std::size_t size, std::size_t count, std::FILE *stream) {
            return std::fwrite(data, size, count, stream);
        };
};

host_runtime host_runtime::of_host()
{
    host_runtime runtime;
    runtime.name_ = "the library's own";
    runtime.functions_ = std::make_unique<functions>();
    return runtime;
}

#endif

// Defaulted here because destroying the unique_ptr needs the complete functions type, which the
// header only declares.
host_runtime::host_runtime(host_runtime &&) noexcept = default;
host_runtime &host_runtime::operator=(host_runtime &&) noexcept = default;
host_runtime::~host_runtime() = default;

bool host_runtime::usable() const { return functions_ != nullptr; }
// This and the calls below use functions_ unchecked, so they require usable() to be true.
char *host_runtime::gets(char *buffer, int size, std::FILE *stream) const { return functions_->gets(buffer, size, stream); }
int host_runtime::getc(std::FILE *stream) const { return functions_->getc(stream); }
int host_runtime::ungetc(int c, std::FILE *stream) const { return functions_->ungetc(c, stream); }
int host_runtime::eof(std::FILE *stream) const { return functions_->eof(stream); }
int host_runtime::error(std::FILE *stream) const { return functions_->error(stream); }
std::size_t host_runtime::write(const void *data, std::size_t size, std::size_t count, std::FILE *stream) const
{
    return functions_->write(data, size, count, stream);
}

bool host_stream_reader::read_line(std::string &line, std::size_t capacity)
{
    line.clear();
    // Below 2 there is no room for a character and its terminator, and the index capacity - 2 used
    // below would be out of range.
    if (!stream_ || capacity < 2)
        return false;
    buffer_.assign(capacity, '\0');
    // The last byte becomes the terminator only when the read fills the buffer.
    buffer_[capacity - 1] = '\1';
    if (!runtime_.gets(buffer_.data(), static_cast<int>(capacity), stream_))
        return false;
    // With capacity 8, "abcdef\r\n" is read as "abcdef\r" and a terminator in the last byte. The
    // next character is "\n", so it replaces the "\r" and the line becomes "abcdef\n".
    const bool filled = buffer_[capacity - 1] == '\0';
    if (filled && buffer_[capacity - 2] == '\r') {
        // A "\r\n" split by the buffer's end still reads as one line end.
        const int next = runtime_.getc(stream_);
        if (next == '\n')
            buffer_[capacity - 2] = '\n';
        else if (next != EOF)
            runtime_.ungetc(next, stream_);
    }
    line.assign(buffer_.data());  // a NUL byte ends the piece, as it ends any C string
    if (line.ends_with("\r\n"))
        line.erase(line.size() - 2, 1);
    return true;
}

bool host_stream_reader::at_end() const
{
    // The look-ahead in read_line can already meet the end, so this may be true although the last
    // read_line returned a line.
    return !stream_ || runtime_.eof(stream_) != 0 || runtime_.error(stream_) != 0;
}

void host_stream_writer::write(std::string_view text)
{
    if (stream_ && !text.empty())
        runtime_.write(text.data(), 1, text.size(), stream_);
}

}  // namespace rptlink
