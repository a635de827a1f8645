#include "paths.h"

#include <cstdio>

#include "files.h"
#include "platform.h"

namespace rptlink {

std::string output_directory(std::string_view directory)
{
    std::string result(directory);
    if (result.empty() || !is_directory_separator(result.back()))
        result.push_back(directory_separator);
    return result;
}

std::string six_digits(long number)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%06ld", number);
    return digits;
}

std::string page_file_name(std::string_view prefix, long number)
{
    std::string name(prefix);
    name += six_digits(number);
    name += ".htm";
    return name;
}

namespace {

// A page is taken when it opens for reading, and also when it is there but does not open (no
// permission to read it, no handle left): it is never overwritten.
bool page_taken(const std::string &path)
{
    return can_open_for_reading(path) || name_exists(path.c_str());
}

}  // namespace

long page_numbering::next_free()
{
    long number = last_found_;
    while (page_taken(page_path(number)))
        ++number;
    last_found_ = number;
    return number;
}

std::string_view file_name_of_path(std::string_view path)
{
    std::size_t last = path.find_last_of(directory_separator);
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

}  // namespace rptlink
