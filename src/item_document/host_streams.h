// Streams that a host opened itself and hands in. On Windows the host's C run-time need not be
// the library's: a host built with a current compiler opens its streams with the Universal C
// run-time (ucrtbase.dll), whose FILE is not that of msvcrt.dll, which the library uses. Every
// operation on a host's stream therefore goes through the functions of the host's own run-time:
// the DLL that RPTLINK_HOST_CRT names when it is set, else the run-time that the host's
// executable imports, else the Universal C run-time. Streams the library opens itself are
// read and written with its own functions as usual. Elsewhere host and library share one run-time.
#ifndef RPTLINK_ITEM_DOCUMENT_HOST_STREAMS_H
#define RPTLINK_ITEM_DOCUMENT_HOST_STREAMS_H

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rptlink {

// The run-time that an imported DLL of this name stands for: "ucrtbase.dll" for the Universal
// C run-time (its own name or the api-ms-win-crt-stdio set), the name itself for msvcrt.dll and
// msvcrNNN.dll; nothing for any other DLL. Case does not matter; the result is in lower case.
std::optional<std::string> c_runtime_of_import(std::string_view dll_name);

// The functions of the host's C run-time that the library uses on a host's stream, resolved
// once per call of an export that takes one.
class host_runtime {
public:
    host_runtime(const host_runtime &) = delete;
    host_runtime &operator=(const host_runtime &) = delete;
    host_runtime(host_runtime &&) noexcept;
    host_runtime &operator=(host_runtime &&) noexcept;
    ~host_runtime();

    // The host's run-time as the rules above find it. Not usable when that DLL cannot be
    // loaded or lacks one of the functions: the host's stream is then left alone.
    static host_runtime of_host();

    bool usable() const;
    // The DLL whose functions are used ("msvcrt.dll", "ucrtbase.dll", ...); on builds where
    // host and library share one run-time, "the library's own".
    const std::string &name() const { return name_; }

    char *gets(char *buffer, int size, std::FILE *stream) const;
    int getc(std::FILE *stream) const;
    int ungetc(int c, std::FILE *stream) const;
    int eof(std::FILE *stream) const;
    int error(std::FILE *stream) const;
    std::size_t write(const void *data, std::size_t size, std::size_t count, std::FILE *stream) const;

private:
    struct functions;
    host_runtime() = default;

    std::string name_;
    std::unique_ptr<functions> functions_;
};

// Reads a host's stream line by line with the fgets rule (the host's own fgets): one read takes
// at most capacity - 1 characters and stops after a line end. "\r\n" reads as "\n", as the
// library reads its own files, so a stream opened in binary mode gives the same lines.
class host_stream_reader {
public:
    host_stream_reader(const host_runtime &runtime, std::FILE *stream) : runtime_(runtime), stream_(stream) {}

    // False when nothing could be read (end of the stream or a read error).
    bool read_line(std::string &line, std::size_t capacity);
    // True once a read met the end of the stream, or the stream failed.
    bool at_end() const;

private:
    const host_runtime &runtime_;
    std::FILE *stream_;
    std::vector<char> buffer_;
};

// Writes text into a host's stream with the host's fwrite.
class host_stream_writer {
public:
    host_stream_writer(const host_runtime &runtime, std::FILE *stream) : runtime_(runtime), stream_(stream) {}
    void write(std::string_view text);

private:
    const host_runtime &runtime_;
    std::FILE *stream_;
};

}  // namespace rptlink

#endif
