// Windows' own rules for the names of files and folders: the devices that every folder holds
// (NUL, CON, AUX, COM1, ...) and the characters no name may hold.
#ifndef RPTLINK_CLI_WINDOWS_NAMES_H
#define RPTLINK_CLI_WINDOWS_NAMES_H

#include <string>
#include <string_view>

namespace rptlink::cli {

// The null device: NUL in any case, alone or as the last part of a path ("out\NUL").
bool names_null_device(std::string_view path);

// Why Windows cannot take path as an output's name, or empty when it can: a part that is a
// device name (also with an extension, "nul.htm", in any case), that holds a character no name
// may hold (< > : " | ? * or a control character) or that ends in a dot or a space. The null
// device itself is a name a file can be written to, unless a folder is wanted. A path that
// starts with \\?\ or \\.\ is taken as it is.
std::string windows_name_problem(std::string_view path, bool folder);

}  // namespace rptlink::cli

#endif
