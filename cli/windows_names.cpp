/*
 * Judges an output path by its text alone, without touching the file system. Both public functions
 * let a literal path through first and then work on the pieces that parts_after_root cuts out.
 * windows_name_problem asks names_null_device before it checks the parts, because the part check
 * would refuse NUL as a device. The first part with a problem supplies the message, and an empty
 * string means there is none.
 */
#include "windows_names.h"

#include <cctype>
#include <vector>

namespace rptlink::cli {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool same_letters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The parts of a path after its root: a drive ("C:"), or a server and share of \\server\share.
std::vector<std::string_view> parts_after_root(std::string_view path)
{
    // Counts only non-empty parts, so the two leading separators use up nothing:
    // "\\srv\share\a.txt" gives just "a.txt".
    std::size_t skipped_parts = 0;
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1]))
        skipped_parts = 2;  // \\server\share
    else if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        path.remove_prefix(2);
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t end = path.find_first_of("\\/");
        const std::string_view part = path.substr(0, end);
        // Doubled and trailing separators leave empty parts. Dropping them makes "out\NUL\" still
        // end in NUL and lets problem_of_part call back() safely.
        if (!part.empty()) {
            if (skipped_parts > 0)
                --skipped_parts;
            else
                parts.push_back(part);
        }
        if (end == std::string_view::npos)
            break;
        path.remove_prefix(end + 1);
    }
    return parts;
}

// The device a name stands for, whatever its extension ("nul.htm", "COM1 .txt"), in capitals,
// or empty.
std::string device_of(std::string_view name)
{
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (same_letters(base, device))
            return std::string(device);
    // Exactly one digit from 1 to 9 may follow, so "COM0" and "COM10" are ordinary names.
    for (std::string_view device : {"COM", "LPT"})
        if (base.size() == 4 && same_letters(base.substr(0, 3), device) && base[3] >= '1' && base[3] <= '9')
            return std::string(device) + base[3];
    return {};
}

// What Windows refuses in one part of a path, or empty.
std::string problem_of_part(std::string_view part)
{
    const std::string quoted = "'" + std::string(part) + "'";
    // Must come before the test for a trailing dot, which would refuse both of these.
    if (part == "." || part == "..")
        return {};
    for (char c : part) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and pass for
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20)
            return quoted + " holds a control character, which Windows does not allow in a name";
        if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return quoted + " holds '" + std::string(1, c) + "', which Windows does not allow in a name (nor any of " +
                   "< > : \" | ? *)";
    }
    if (part.back() == '.' || part.back() == ' ')
        return quoted + " ends in " + (part.back() == '.' ? "a dot" : "a space") +
               ", which Windows drops from a name";
    if (const std::string device = device_of(part); !device.empty())
        return quoted + " is the device " + device +
               " on Windows, in every folder and with any extension (as are CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9)";
    return {};
}

bool is_literal(std::string_view path)
{
    return path.size() >= 4 && is_separator(path[0]) && is_separator(path[1]) && (path[2] == '?' || path[2] == '.') &&
           is_separator(path[3]);
}

}  // namespace

bool names_null_device(std::string_view path)
{
    if (is_literal(path))
        return false;
    const std::vector<std::string_view> parts = parts_after_root(path);
    // Compares the whole last part, so "nul.htm" is no null device here and windows_name_problem
    // goes on to refuse it.
    return !parts.empty() && same_letters(parts.back(), "NUL");
}

std::string windows_name_problem(std::string_view path, bool folder)
{
    if (is_literal(path))
        return {};
    if (names_null_device(path))
        return folder ? "'" + std::string(path) + "' is the null device on Windows, not a folder" : std::string();
    for (std::string_view part : parts_after_root(path))
        if (std::string problem = problem_of_part(part); !problem.empty())
            return problem;
    return {};
}

}  // namespace rptlink::cli
