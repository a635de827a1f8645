/*
 * Checks input files, fills the library's lists and provides template files, throwing
 * command_failure when a file, a template or the object database cannot be used. The
 * document_inputs constructor ties this together for the document commands: files first, then the
 * database, the two lists and the template path. The built-in template exists on disk only as long
 * as its scratch_template, so the object holding it must outlive each call that is given the path.
 */
#include "command_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "item_list_csv.h"
#include "vrbsob.h"

namespace rptlink::cli {

std::string read_whole(const std::string &path)
{
    if (path == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw command_failure("cannot open '" + path + "'");
    // An empty file sets the fail bit on text, not on in, so it passes the check below and gives
    // an empty string.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw command_failure("cannot read '" + path + "'");
    return text.str();
}

void require_readable_file(const std::string &path, const char *what)
{
    // With an error code the directory test does not throw: a missing path counts as no directory
    // and is refused by the open below. The test is needed because some platforms open a directory
    // as a stream without an error.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw command_failure(std::string(what) + " '" + path + "' is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw command_failure(std::string("cannot open the ") + what + " '" + path + "'");
}

void fill_item_list(const owned_list &items, const std::optional<std::string> &items_csv)
{
    if (!items_csv)
        return;
    // A negative number becomes its 64-bit two's complement, so -1 is stored as 2^64 - 1.
    for (const auto &[number, name] : read_item_list_csv(*items_csv))
        list2_append_to_end(items.get(), name.c_str(), static_cast<uint64_t>(static_cast<int64_t>(number)));
}

scratch_template::scratch_template(std::string_view text)
{
    namespace fs = std::filesystem;
    path_ = (fs::temp_directory_path() / ("rptlink-template-" + std::to_string(std::random_device{}()) + ".htm")).string();
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw command_failure("cannot write the built-in template to '" + path_ + "'");
}

scratch_template::~scratch_template() { std::remove(path_.c_str()); }

void attach_object_database(const std::string &path)
{
    require_readable_file(path, "object database");
    if (!vrbsob_attach(object_db_id, path.c_str()))
        throw command_failure("the object database '" + path + "' is not an SQLite file with the table object_attributes");
}

document_inputs::document_inputs(const std::string &report, const std::optional<std::string> &template_path,
                                 const std::optional<std::string> &items_csv,
                                 const std::optional<std::string> &object_db, std::string_view built_in_template)
{
    require_readable_file(report, "report");
    if (template_path)
        require_readable_file(*template_path, "template");
    if (object_db) {
        attach_object_database(*object_db);
        // Set only after the attach succeeded; otherwise the identifier stays 0.
        odb_id_ = object_db_id;
    }
    fill_item_list(items_, items_csv);
    fill_item_list(names_, items_csv);  // the object names, one per item
    if (template_path) {
        template_path_ = *template_path;
    } else {
        built_in_.emplace(built_in_template);
        template_path_ = built_in_->path();
    }
}

}  // namespace rptlink::cli
