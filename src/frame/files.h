// Files owned by a scope: closed on every path out of it.
#ifndef RPTLINK_FRAME_FILES_H
#define RPTLINK_FRAME_FILES_H

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "fault_injection.h"
#include "platform.h"

namespace rptlink {

struct file_closer {
    void operator()(std::FILE *file) const noexcept { std::fclose(file); }
};
using unique_file = std::unique_ptr<std::FILE, file_closer>;

// Reports, templates and part files are read as bytes; the line reader turns "\r\n" into
// "\n" itself, so positions are file offsets on every platform. A directory is no file to read:
// it does not open, as on Windows.
inline unique_file open_for_reading(const std::string &path)
{
    if (injected_fault(fault_point::open, path.c_str()))
        return unique_file();
    unique_file file(std::fopen(path.c_str(), "rb"));
    if (file && is_directory_stream(file.get()))
        file.reset();
    return file;
}

// Output is written in text mode, as the host's own run-time writes text files.
inline unique_file create_for_writing(const std::string &path)
{
    if (injected_fault(fault_point::open, path.c_str()))
        return unique_file();
    return unique_file(std::fopen(path.c_str(), "w"));
}

inline unique_file open_for_appending(const std::string &path)
{
    if (injected_fault(fault_point::open, path.c_str()))
        return unique_file();
    return unique_file(std::fopen(path.c_str(), "a"));
}

inline bool can_open_for_reading(const std::string &path)
{
    return static_cast<bool>(open_for_reading(path));
}

// Writes text and remembers whether every write went through.
class output_file {
public:
    output_file() = default;
    explicit output_file(unique_file file) : file_(std::move(file)) {}

    static output_file create(const std::string &path) { return output_file(create_for_writing(path)); }

    explicit operator bool() const { return static_cast<bool>(file_); }
    std::FILE *get() const { return file_.get(); }

    void write(std::string_view text)
    {
        if (!file_ || text.empty())
            return;
        if (injected_fault(fault_point::write) || std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size())
            failed_ = true;
    }

    // Closes the file; true when everything written reached it.
    bool close()
    {
        if (!file_)
            return false;
        bool ok = !failed_ && std::ferror(file_.get()) == 0 && !injected_fault(fault_point::close);
        ok = std::fclose(file_.release()) == 0 && ok;
        return ok;
    }

private:
    unique_file file_;
    bool failed_ = false;
};

}  // namespace rptlink

#endif
