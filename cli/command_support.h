// What the subcommands share: reading files whole, refusing inputs that cannot be read, the
// host lists they hand the library, the built-in templates and the object database.
#ifndef RPTLINK_CLI_COMMAND_SUPPORT_H
#define RPTLINK_CLI_COMMAND_SUPPORT_H

#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "vrlista.h"

namespace rptlink::cli {

// The bytes of a file ('-': standard input).
std::string read_whole(const std::string &path);

// Fails with "cannot open the <what> '<path>'" (or "... is a directory") unless path can be read.
void require_readable_file(const std::string &path, const char *what);

// A list of the list library, deleted when the command ends.
class owned_list {
public:
    owned_list() : handle_(list2_create()) {}
    ~owned_list() { list2_delete(handle_); }
    owned_list(const owned_list &) = delete;
    owned_list &operator=(const owned_list &) = delete;
    rl_list get() const { return handle_; }

private:
    rl_list handle_;
};

// The items of a CSV item list (text: name, data word: number); nothing without one.
void fill_item_list(const owned_list &items, const std::optional<std::string> &items_csv);

// A built-in template, written to a scratch file for the call and removed after it.
class scratch_template {
public:
    explicit scratch_template(std::string_view text);
    ~scratch_template();
    scratch_template(const scratch_template &) = delete;
    scratch_template &operator=(const scratch_template &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// The identifier under which the commands attach the object database.
inline constexpr unsigned int object_db_id = 1;

// Attaches an SQLite file of display names under object_db_id; fails when it is not one.
void attach_object_database(const std::string &path);

// What the document commands hand the library besides the report: the report and the template
// checked, the object database attached, the host's item and name lists filled from the item
// list file, and the template (the built-in one unless one is named).
class document_inputs {
public:
    document_inputs(const std::string &report, const std::optional<std::string> &template_path,
                    const std::optional<std::string> &items_csv, const std::optional<std::string> &object_db,
                    std::string_view built_in_template);

    rl_list items() const { return items_.get(); }
    rl_list names() const { return names_.get(); }
    unsigned int odb_id() const { return odb_id_; }
    const std::string &template_path() const { return template_path_; }

private:
    owned_list items_, names_;
    unsigned int odb_id_ = 0;  // no database attached: every caption comes from the item's text
    std::optional<scratch_template> built_in_;
    std::string template_path_;
};

}  // namespace rptlink::cli

#endif
