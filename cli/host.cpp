#include "host.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "anchor_count.h"
#include "default_item_page_template.h"
#include "default_item_report_template.h"
#include "default_navigation_template.h"
#include "files.h"
#include "item_list_csv.h"
#include "parallel.h"
#include "report_item_list.h"
#include "rptlink/rptlink.h"
#include "system.h"
#include "voice.h"
#include "vrbsob.h"
#if defined(_WIN32)
#include <windows.h>
#endif

namespace rptlink::cli {

namespace fs = std::filesystem;

namespace {

// The identifier under which the commands attach the object database.
constexpr unsigned int object_db_id = 1;

struct page_text_deleter {
    void operator()(char *text) const { ruxext_free_item_page(text); }
};
using page_text = std::unique_ptr<char, page_text_deleter>;

// Reads a file in large blocks and hands out its lines (without line ends), holding only the
// block and the piece of a line that runs over its end.
class line_stream {
public:
    explicit line_stream(const std::string &path, std::size_t block = 1 << 20)
        : file_(std::fopen(path.c_str(), "rb")), block_(block)
    {
    }
    ~line_stream()
    {
        if (file_)
            std::fclose(file_);
    }
    line_stream(const line_stream &) = delete;
    line_stream &operator=(const line_stream &) = delete;
    bool is_open() const { return file_ != nullptr; }

    bool next(std::string_view &line)
    {
        if (carry_used_) {
            carry_.clear();
            carry_used_ = false;
        }
        for (;;) {
            const char *from = block_.data() + at_;
            const char *end = static_cast<const char *>(std::memchr(from, '\n', filled_ - at_));
            if (end) {
                const std::string_view piece(from, static_cast<std::size_t>(end - from));
                at_ += piece.size() + 1;
                if (carry_.empty()) {
                    line = trimmed(piece);
                } else {
                    carry_.append(piece);
                    line = trimmed(carry_);
                    carry_used_ = true;
                }
                return true;
            }
            carry_.append(from, filled_ - at_);
            at_ = 0;
            filled_ = file_ ? std::fread(block_.data(), 1, block_.size(), file_) : 0;
            if (filled_ == 0) {
                if (carry_.empty())
                    return false;
                line = trimmed(carry_);  // the last line, without a line end
                carry_used_ = true;
                return true;
            }
        }
    }

private:
    static std::string_view trimmed(std::string_view line)
    {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
    std::FILE *file_;
    std::vector<char> block_;
    std::size_t at_ = 0, filled_ = 0;
    std::string carry_;
    bool carry_used_ = false;
};

anchor_pattern find_anchor_pattern(const std::string &template_path, std::string_view token)
{
    anchor_pattern pattern;
    line_stream lines(template_path);
    for (std::string_view line; lines.next(line);) {
        const std::size_t at = line.find(token);
        if (at == std::string_view::npos)
            continue;
        pattern.before = line.substr(0, at);
        pattern.after = line.substr(at + token.size());
        pattern.found = true;
    }
    return pattern;
}

// The earlier conversion has C++ linkage. The Windows DLL exports it under the name that the
// host application's compiler gives it, which this program's compiler cannot link by, so it is
// looked up by that name there.
int convert_earlier(std::string report, std::string page_template, std::string document, rl_list items)
{
    void *item_list = reinterpret_cast<void *>(static_cast<uintptr_t>(items));
#if defined(_WIN32)
    using conversion = int (*)(char *, char *, char *, void *);
    const auto earlier = reinterpret_cast<conversion>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("rptlink.dll"), "?rux_to_html_old@@YAHPEAD00PEAX@Z")));
    if (!earlier)
        throw failure(exit_code::failed, "rptlink.dll does not export the earlier conversion");
    return earlier(report.data(), page_template.data(), document.data(), item_list);
#else
    return rux_to_html_old(report.data(), page_template.data(), document.data(), item_list);
#endif
}

// What a navigation result means, with what to do where something can be done.
std::string navigation_failure(const std::string &report, int code)
{
    if (code == RPTLINK_LOAD_PART_FILE_NOT_CREATED) {
        const std::string folder = to_path(report).parent_path().empty() ? "." : from_path(to_path(report).parent_path());
        return "cannot convert " + in_quotes(report) + ": the project report load keeps an empty part file (" +
               stem_of(report) + ".1p) beside the report and cannot create it in " + in_quotes(folder) +
               ": make that folder writable, or copy the report into a folder you can write to";
    }
    std::string message = "cannot convert the project report " + in_quotes(report) + ": " +
                          rptlink_nav_result_cause(code) + " (result " + std::to_string(code) + ")";
    if (code >= RPTLINK_LOAD_BAD_PATH && code != RPTLINK_NAV_NO_TITLE_LINE)
        message = "the project report " + in_quotes(report) + " does not load: " + rptlink_nav_result_cause(code) +
                  " (load result " + std::to_string(code) + ")";
    return message;
}

// The same as a failure, with what the library said.
failure navigation_failure_said(const std::string &report, int code, const std::string &said)
{
    std::string message = navigation_failure(report, code);
    if (!said.empty())
        message += " (the library says: " + said + ")";
    return failure(exit_code::failed, message);
}

// Whether a file's first text is an HTML tag or declaration ("<!DOCTYPE html>", "<html>"), which
// no report's first line is: a report begins with a page break or its page header.
bool begins_as_html(const std::string &path)
{
    line_stream lines(path, 1 << 16);  // a few lines are looked at: a block of their size
    std::string_view line;
    for (int looked = 0; looked < 16 && lines.next(line); ++looked) {
        if (line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);  // a byte order mark
        const std::size_t first = line.find_first_not_of(" \t\f");
        if (first == std::string_view::npos)
            continue;
        line.remove_prefix(first);
        return line.size() > 1 && line[0] == '<' &&
               (line[1] == '!' || std::isalpha(static_cast<unsigned char>(line[1])));
    }
    return false;
}

// Refuses a document or page that rptlink wrote, given as a report.
void refuse_written_document(const std::string &report, report_kind kind)
{
    if (kind == report_kind::document)
        throw failure(exit_code::failed, in_quotes(report) + " is a document written by rptlink, not a report");
}

// The tree the library handed out, as the host's own nodes; the library's lists are deleted.
std::vector<tree_node> take_tree(rl_list list, std::size_t &topics)
{
    std::vector<tree_node> nodes;
    if (!list)
        return nodes;
    for (int i = 0; i < list2_length(list); ++i) {
        uint64_t data = 0;
        const char *text = list2_get_item(list, i, &data);
        tree_node node{text ? text : "", take_tree(data, topics)};
        if (!node.children.empty() && node.children.front().children.empty())
            ++topics;
        nodes.push_back(std::move(node));
    }
    list2_delete(list);
    return nodes;
}

// The charset a template declares in its first 4 KB.
std::optional<std::string> charset_of_template(const std::string &template_path)
{
    std::string head(4096, '\0');
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(template_path.c_str(), "rb"), std::fclose);
    head.resize(file ? std::fread(head.data(), 1, head.size(), file.get()) : 0);
    return declared_charset(head);
}

// A user's template declares its own encoding: a warning when a browser would read the report's
// text in another one. A report of plain ASCII reads the same in any of them.
void warn_of_template_encoding(const std::string &template_path, const conversion_text &conversion)
{
    if (conversion.report.ascii || template_path == "-")
        return;
    const text_encoding report = conversion.report.encoding;
    const std::optional<std::string> declared = charset_of_template(template_path);
    if (!declared) {
        say_note("warning: the template " + in_quotes(template_path) + " declares no encoding; the report is " +
                 std::string(report.name()) + ": declare it in the template (<meta charset=\"" +
                 std::string(report.declared_name()) + "\">)");
        return;
    }
    if (encoding_read_for(*declared) != encoding_read_for(report.declared_name()))
        say_note("warning: the template " + in_quotes(template_path) + " declares " + *declared + " but the report is " +
                 std::string(report.name()) + ": its characters beyond ASCII will show wrong (declare " +
                 std::string(report.declared_name()) + " in the template, or name the report's code page with --encoding)");
}

// What a template is, told by the placeholders and regions that only templates of its kind hold:
// the kind and the text that tells it, or nothing when it holds none of them.
struct template_evidence {
    std::optional<template_kind> kind;
    std::string_view marker;
};

template_evidence tell_template_kind(const std::string &path)
{
    // A navigation template's tree and links table, or its block marker line.
    constexpr std::string_view navigation_markers[] = {"_H1_START_", "_DESIGN_TABLE_START_"};
    // An item-report template's links table (also that of the earlier conversion).
    constexpr std::string_view item_report_marker = "_LINKS_TABLE_START_";
    // An item page's placeholders and insertion marks.
    constexpr std::string_view item_page_markers[] = {"_ITEM_PAGE_", "_ITEM_MAXI_", "_ITEM_BULK_", "_ITEM_NAME_",
                                                      "_TIME_",      "_ITEM_NUM_",  "_DEST_MAXI_", "_TARGET_PAGE_"};
    std::error_code error;
    const std::uintmax_t size = fs::file_size(to_path(path), error);
    std::ifstream in(to_path(path), std::ios::binary);
    // Templates are small; of a large file the markers of a template stand near the top.
    std::string text(error ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, std::uintmax_t{4} << 20)), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    for (std::string_view marker : navigation_markers)
        if (text.find(marker) != std::string::npos)
            return {template_kind::navigation, marker};
    for (std::size_t at = text.find("<!START"); at != std::string::npos; at = text.find("<!START", at + 1)) {
        const std::size_t end = text.find('\n', at);
        if (std::string_view(text).substr(at, end == std::string::npos ? end : end - at).find("_TOPIC_") !=
            std::string_view::npos)
            return {template_kind::navigation, "<!START \"_TOPIC_\">"};
    }
    if (text.find(item_report_marker) != std::string::npos)
        return {template_kind::item_report, item_report_marker};
    for (std::string_view marker : item_page_markers)
        if (text.find(marker) != std::string::npos)
            return {template_kind::item_page, marker};
    return {};
}

const char *template_kind_name(template_kind kind)
{
    switch (kind) {
    case template_kind::item_page: return "an item-page template";
    case template_kind::item_report: return "an item-report template";
    case template_kind::navigation: return "a navigation template";
    }
    return "";
}

// What a template of a kind holds, as a message names it.
const char *template_kind_needs(template_kind kind)
{
    switch (kind) {
    case template_kind::item_page:
        return "the item's placeholders (_ITEM_NAME_, _ITEM_NUM_, ...) and the marks where its pieces go "
               "(_ITEM_PAGE_, _ITEM_MAXI_, _ITEM_BULK_)";
    case template_kind::item_report:
        return "a _TITLE_ line and the links table from _LINKS_TABLE_START_ to _LINKS_TABLE_END_";
    case template_kind::navigation:
        return "a _TITLE_ line, the tree from _H1_START_ to _H1_END_, the block markers <!START \"_TOPIC_\"> and "
               "the links table from _DESIGN_TABLE_START_ to _DESIGN_TABLE_END_";
    }
    return "";
}

// Refuses a template of another kind than the command writes with, and an item-page template
// that holds none of an item page's placeholders (every page would be the same). A document
// template without any of its regions is left to the library, which needs only its _TITLE_ line.
void require_template_kind(const std::string &path, template_kind wanted)
{
    const template_evidence found = tell_template_kind(path);
    if (found.kind && *found.kind != wanted)
        throw failure(exit_code::failed, "the template " + in_quotes(path) + " is " + template_kind_name(*found.kind) +
                                             " (it holds " + std::string(found.marker) + "), not " +
                                             template_kind_name(wanted) + ", which holds " +
                                             template_kind_needs(wanted));
    if (!found.kind && wanted == template_kind::item_page)
        throw failure(exit_code::failed, "the template " + in_quotes(path) + " is no item-page template: it holds none of " +
                                             template_kind_needs(wanted));
}

// The object database asked whether an item has a display name, as the links table will ask it.
class display_name_probe {
public:
    explicit display_name_probe(unsigned int odb_id)
        : database_(odb_id ? std::make_unique<CvrODB>(odb_id, name_buffer_.data(), 0) : nullptr)
    {
        if (database_ && database_->IsValid())
            database_->Open(1);
    }
    ~display_name_probe()
    {
        if (open())
            database_->Close(0);
    }
    display_name_probe(const display_name_probe &) = delete;
    display_name_probe &operator=(const display_name_probe &) = delete;

    bool has_one(const char *object) const
    {
        std::array<char, RPTLINK_NAME_SIZE> value{};
        return open() && database_->GetValue(object, "Display Name", value.data(), 0) != 0;
    }

private:
    bool open() const { return database_ && database_->IsValid() && database_->IsOpen(); }
    std::array<char, RPTLINK_NAME_SIZE> name_buffer_{'p', 'r', 'o', 'j'};
    std::unique_ptr<CvrODB> database_;
};

// The links table shows an item's text from its 15th character on, where the host's item list
// has the item's description after its symbol in a field of 14 characters. An item list names
// an item by its symbol, a blank and its description ("E001 REFLUX PUMP #1 A"): the symbol is
// padded to the field ("E001          REFLUX PUMP #1 A"). A name of one word, or whose symbol
// does not fit the field, stays as it is. The text is made in text, whose room serves the next.
void item_text_of(std::string_view name, std::string &text)
{
    constexpr std::size_t symbol_field = 14;
    const std::size_t blank = name.find(' ');
    const std::size_t description =
        blank == std::string_view::npos || blank >= symbol_field ? std::string_view::npos : name.find_first_not_of(' ', blank);
    if (description == std::string_view::npos) {
        text.assign(name);
        return;
    }
    text.assign(name.substr(0, blank)).append(symbol_field - blank, ' ').append(name.substr(description));
}

}  // namespace

staged_document::staged_document(const std::string &destination)
    : destination_(destination),
      place_(destination == "-" ? output_place{destination, true} : place_of_output(destination)),
      staging_(place_.in_place ? from_path(fs::temp_directory_path()) : parent_folder_of(place_.path)),
      // The library writes a file of its own beside the document, named after it with a suffix.
      path_(staging_.file(place_.in_place ? "document.htm" : name_with_room(file_name_of(place_.path), 32)))
{
}

void staged_document::finish()
{
    if (!place_.in_place) {
        move_into_place(path_, place_.path);
    } else {
        output_in_place out(destination_);
        out.copy_from(path_);
        out.close();
    }
    if (destination_ != "-")
        say_detail("wrote " + in_quotes(destination_));
}

const code_page &conversion_text::code_page_otherwise() const
{
    return otherwise ? *otherwise : *code_page_named(default_code_page);
}

namespace {

// The report's encoding found from its text, unsaid.
conversion_text found_conversion_text(const std::string &report, const std::string &code_page_option,
                                      const std::optional<std::string> &chosen_template)
{
    conversion_text text;
    text.otherwise = code_page_named(code_page_option);
    text.report = report_text_of(report, text.code_page_otherwise());
    // A report of plain ASCII reads the same in any encoding: the names added to it take the one
    // that the user's template declares.
    if (text.report.ascii && chosen_template && *chosen_template != "-")
        if (const std::optional<std::string> declared = charset_of_template(*chosen_template))
            if (const std::optional<text_encoding> read = encoding_read_for(*declared))
                text.report.encoding = *read;
    return text;
}

void say_conversion_text(const std::string &report, const conversion_text &text)
{
    say_detail(in_quotes(report) + " is written in " + std::string(text.report.encoding.name()));
}

bool is_regular_file(const std::string &path)
{
    std::error_code error;
    return path != "-" && fs::is_regular_file(to_path(path), error);
}

// The size of a file, 0 where it has none to tell.
std::uintmax_t size_of_file(const std::string &path)
{
    std::error_code error;
    const std::uintmax_t size = path == "-" ? 0 : fs::file_size(to_path(path), error);
    return error ? 0 : size;
}

}  // namespace

// An item list read before its turn, beside the search for the report's encoding: from the
// CSV file or from the report, or what stopped the reading, thrown again in its turn. Names of
// plain ASCII read the same in every encoding: without a database to ask, they are in the lists
// already (added).
struct host_lists::read_ahead {
    std::optional<item_list_file> csv;
    std::optional<std::vector<std::pair<int, std::string>>> from_report;
    std::exception_ptr failed;
    bool added = false;
};

namespace {

bool all_ascii(const std::vector<std::pair<int, std::string>> &rows)
{
    return std::all_of(rows.begin(), rows.end(), [](const auto &row) { return is_ascii(row.second); });
}

}  // namespace

host_lists::host_lists(const std::optional<std::string> &items_csv, const std::optional<std::string> &object_db,
                       const std::string &report, const conversion_text_request &request)
{
    read_ahead ahead;
    const code_page &otherwise =
        conversion_text{{}, code_page_named(request.code_page_option)}.code_page_otherwise();
    // Only a file is read before its checks: a device or pipe waits for them. Beside the check of
    // a small report a thread would cost more than it saves.
    const bool beside = worth_a_thread(size_of_file(request.report));
    const bool csv_ahead = beside && items_csv && is_regular_file(*items_csv);
    const bool report_ahead = beside && !items_csv && !report.empty() && is_regular_file(report);
    // The lists are filled in this thread, the encoding found in the other.
    conversion_text found;
    run_in_parallel(csv_ahead || report_ahead ? 2 : 1, [&](std::size_t i) {
        if (i == 1 || !(csv_ahead || report_ahead)) {
            found = found_conversion_text(request.report, request.code_page_option, request.chosen_template);
            return;
        }
        try {
            std::vector<std::pair<int, std::string>> *rows = nullptr;
            if (csv_ahead)
                rows = &(ahead.csv = read_item_list(*items_csv, otherwise))->items;
            else
                rows = &(ahead.from_report = read_report_item_list(report)).value();
            if (!object_db && all_ascii(*rows)) {
                add_items(std::move(*rows), text_encoding());
                ahead.added = true;
            }
        } catch (...) {
            ahead.failed = std::current_exception();
        }
    });
    text_ = found;
    say_conversion_text(request.report, text_);
    fill(items_csv, object_db, report, ahead);
}

host_lists::host_lists(const std::optional<std::string> &items_csv, const std::optional<std::string> &object_db,
                       const std::string &report, const conversion_text &text)
    : text_(text)
{
    read_ahead nothing;
    fill(items_csv, object_db, report, nothing);
}

void host_lists::fill(const std::optional<std::string> &items_csv, const std::optional<std::string> &object_db,
                      const std::string &report, read_ahead &ahead)
{
    if (object_db) {
        require_input_file(*object_db, "object database");
        if (!vrbsob_attach(object_db_id, object_db->c_str()))
            throw failure(exit_code::failed, "the object database " + in_quotes(*object_db) +
                                                 " is not an SQLite file with the table object_attributes");
        // The stand-in stores UTF-8 and hands out its display names in the report's code page.
        std::array<unsigned short, 128> upper_half{};
        const code_page *page = text_.report.encoding.page();
        for (std::size_t i = 0; page && i < upper_half.size(); ++i)
            upper_half[i] = static_cast<unsigned short>(page->character(static_cast<unsigned char>(0x80 + i)));
        vrbsob_set_code_page(object_db_id, page ? upper_half.data() : nullptr);
        odb_id_ = object_db_id;
        say_detail("attached the object database " + in_quotes(*object_db));
    }
    if (items_csv) {
        require_input_file(*items_csv, "item list");
        if (ahead.failed)
            std::rethrow_exception(ahead.failed);
        item_list_file list = ahead.csv ? std::move(*ahead.csv) : read_item_list(*items_csv, text_.code_page_otherwise());
        if (!ahead.added)
            add_items(std::move(list.items), text_.report.encoding);
        const bool no_items = rows_.empty();
        has_item_list_ = true;
        if (no_items)
            say_note("warning: the item list " + in_quotes(*items_csv) + " holds no items: the links tables are empty");
        if (names_beyond_encoding_ > 0)
            say_note("warning: the item list " + in_quotes(*items_csv) + " has " +
                     counted(names_beyond_encoding_, "name") + " with characters that " +
                     std::string(text_.report.encoding.name()) + ", the report's encoding, lacks: they show as '?'");
        say_detail("read the item list " + in_quotes(*items_csv) + " (" + list.encoding + ", " +
                   separator_name(list.separator) + "-separated): " + std::to_string(by_number_.size()) + " items");
    } else if (!report.empty()) {
        // The report's own names stand in its encoding; the names by number are UTF-8.
        if (ahead.failed)
            std::rethrow_exception(ahead.failed);
        if (!ahead.added) {
            std::vector<std::pair<int, std::string>> rows =
                ahead.from_report ? std::move(*ahead.from_report) : read_report_item_list(report);
            for (auto &row : rows)
                row.second = utf8_from(row.second, text_.report.encoding);
            add_items(std::move(rows), text_.report.encoding);
        }
        has_item_list_ = !by_number_.empty();
        if (has_item_list_)
            taken_from_ = report;
    }
}

void host_lists::say_where_items_came_from() const
{
    if (!taken_from_.empty())
        say_note("no item list given: took " + counted(by_number_.size(), "item") + " from " + in_quotes(taken_from_) +
                 " (name a list with --items)");
}

void host_lists::add_items(std::vector<std::pair<int, std::string>> rows, const text_encoding &encoding)
{
    const display_name_probe display_names(odb_id_);
    std::string converted, text;
    for (const auto &[number, utf8_name] : rows) {
        // The name in the report's encoding.
        const std::string *name = &utf8_name;
        if (!encoding.is_utf8() && !is_ascii(utf8_name)) {
            std::size_t unmapped = 0;
            converted = utf8_to(utf8_name, encoding, &unmapped);
            names_beyond_encoding_ += unmapped > 0;
            name = &converted;
        }
        // An item that has a display name in the database is named there by its list's name.
        if (display_names.has_one(name->c_str()))
            text = *name;
        else
            item_text_of(*name, text);
        const auto data = static_cast<uint64_t>(static_cast<int64_t>(number));
        list2_append_to_end(items_.get(), text.c_str(), data);
        list2_append_to_end(listed_items_.get(), name->c_str(), data);
    }
    const std::size_t first = rows_.size();
    by_number_.reserve(by_number_.size() + rows.size());
    if (rows_.empty())
        rows_ = std::move(rows);
    else
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // The names by number: the first row that holds a number names it.
    for (std::size_t row = first; row < rows_.size(); ++row)
        by_number_.emplace_back(rows_[row].first, row);
    if (!std::is_sorted(by_number_.begin(), by_number_.end()))
        std::stable_sort(by_number_.begin(), by_number_.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    by_number_.erase(std::unique(by_number_.begin(), by_number_.end(),
                                 [](const auto &a, const auto &b) { return a.first == b.first; }),
                     by_number_.end());
}

bool check_item_list(const std::string &items_csv, const std::string &code_page_option)
{
    require_input_file(items_csv, "item list");
    return host_lists(items_csv, std::nullopt, {}, conversion_text{{}, code_page_named(code_page_option)}).item_count() >
           0;
}

std::string host_lists::name_of(long number) const
{
    const auto found = std::lower_bound(by_number_.begin(), by_number_.end(), number,
                                        [](const auto &entry, long wanted) { return entry.first < wanted; });
    return found == by_number_.end() || found->first != number ? std::string() : rows_[found->second].second;
}

void require_template(const std::string &chosen, template_kind kind)
{
    require_input_file(chosen, "template");
    std::error_code error;
    if (chosen != "-" && fs::file_size(to_path(chosen), error) == 0 && !error)
        throw failure(exit_code::failed, "the template " + in_quotes(chosen) + " is empty");
    if (chosen != "-")
        require_template_kind(chosen, kind);
}

std::string template_path_for(const std::optional<std::string> &chosen, template_kind kind,
                              const std::string &staging_folder, const conversion_text &conversion)
{
    if (chosen) {
        require_template(*chosen, kind);
        warn_of_template_encoding(*chosen, conversion);
        return *chosen;
    }
    const std::string_view built_in = kind == template_kind::item_page     ? default_item_page_template
                                      : kind == template_kind::item_report ? default_item_report_template
                                                                           : default_navigation_template;
    // The built-in templates declare UTF-8; for a report in a code page they declare that.
    const std::string text = with_declared_charset(built_in, conversion.report.encoding);
    const std::string path = join_path(staging_folder, "built-in-template.htm");
    std::ofstream out(to_path(path), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out.flush())
        throw failure(exit_code::failed, "cannot write the built-in template into " + in_quotes(staging_folder) + ": " +
                                             system_reason(errno));
    return path;
}

report_kind tell_report_kind(const std::string &path)
{
    switch (get_qor_report_file_type(path.c_str())) {
    case RPTLINK_DOCUMENT_UNREADABLE:
        return report_kind::unreadable;
    case RPTLINK_DOCUMENT_UNKNOWN:
        break;
    default:
        return report_kind::document;
    }
    // The item pages of an item report carry no marker line: they, and any page, begin as HTML.
    if (begins_as_html(path))
        return report_kind::document;
    // A project report's contents heading stands on one of its first pages; a part of one may
    // hold its component design-data table, which no item report has.
    bool component_table = false;
    {
        line_stream lines(path);
        std::size_t read = 0;
        for (std::string_view line; read < (4u << 20) && lines.next(line); read += line.size() + 1) {
            if (line.find("C O N T R A C T    S T R U C T U R E") != std::string_view::npos)
                return report_kind::project_contract;
            if (line.find("T A B L E    O F    C O N T E N T S") != std::string_view::npos)
                return report_kind::project_contents;
            component_table = component_table || line.starts_with(" :ORIGIN : ITEM TYPE :");
        }
    }
    if (component_table)
        return report_kind::project_part;
    char direct[RPTLINK_DIRECT_TEXT_SIZE] = "";
    int position = 0, sheet_kind = 0;
    unsigned int number = 0;
    const page_text first(Get_ItemPage_and_Direct_many(path.c_str(), direct, &position, &number, 0, &sheet_kind));
    take_library_messages();
    if (first && std::string_view(first.get()) != "1")
        return report_kind::item;
    return report_kind::other;
}

const char *report_kind_name(report_kind kind)
{
    switch (kind) {
    case report_kind::item: return "item report";
    case report_kind::project_contents: return "project report (table of contents)";
    case report_kind::project_contract: return "project report (contract structure)";
    case report_kind::project_part: return "part of a project report (no contents heading)";
    case report_kind::document: return "document written by rptlink";
    case report_kind::other: return "not a report";
    case report_kind::unreadable: return "missing or empty";
    }
    return "";
}

bool is_project(report_kind kind) { return kind == report_kind::project_contents || kind == report_kind::project_contract; }

namespace {

std::string named_input(const std::string &shown) { return shown == "-" ? "standard input" : in_quotes(shown); }

}  // namespace

void refuse_empty_report(const std::string &report, const std::string &shown)
{
    std::error_code error;
    if (fs::file_size(to_path(report), error) == 0 && !error)
        throw failure(exit_code::no_input, named_input(shown) + " is empty: it holds no report");
}

void refuse_written_report(const std::string &report, const std::string &shown)
{
    if (tell_report_kind(report) == report_kind::document)
        throw failure(exit_code::failed, named_input(shown) + " is a document written by rptlink, not a report");
}

void require_item_report(const std::string &report, const char *command)
{
    const report_kind kind = tell_report_kind(report);
    if (is_project(kind))
        throw failure(exit_code::failed, in_quotes(report) + " is a project report, not an item report: use 'rptlink " +
                                             (std::strcmp(command, "item-pages") == 0 ? "project-pages" : "nav") +
                                             "' (or 'rptlink convert')");
    if (kind == report_kind::project_part)
        throw failure(exit_code::failed, in_quotes(report) +
                                             " is a part of a project report (it holds the component design-data "
                                             "table), not an item report: use 'rptlink project-pages'");
    refuse_written_document(report, kind);
}

void require_project_report(const std::string &report)
{
    const report_kind kind = tell_report_kind(report);
    if (kind == report_kind::item)
        throw failure(exit_code::failed, in_quotes(report) +
                                             " is an item report, not a project report: use 'rptlink item-pages' (or "
                                             "'rptlink convert')");
    refuse_written_document(report, kind);
}

void require_loading_project_report(const std::string &report)
{
    if (!is_project(tell_report_kind(report)))
        return;  // a part of a project report, which no load takes
    // A template without a _TITLE_ line stops the conversion right after the load.
    const staging_folder staging(from_path(fs::temp_directory_path()));
    const std::string template_path = staging.file("no-title.htm");
    std::ofstream(to_path(template_path), std::ios::binary) << "<html>\n";
    std::vector<char> report_path(report.begin(), report.end());
    report_path.push_back('\0');
    const owned_list items, names;
    rl_list tree = 0;
    const int result = sp_link_splitter_htm(report_path.data(), template_path.c_str(),
                                            staging.file("document.htm").c_str(), &tree, items.get(), names.get(), 0);
    std::size_t topics = 0;
    take_tree(tree, topics);
    const std::string said = take_library_messages();
    if (result == RPTLINK_NAV_NO_TITLE_LINE || result == RPTLINK_LOAD_PART_FILE_NOT_CREATED)
        return;
    throw navigation_failure_said(report, result, said);
}

std::string item_report_hint(const std::string &report, const char *command)
{
    const report_kind kind = tell_report_kind(report);
    if (kind == report_kind::project_part && std::strcmp(command, "project-pages") != 0)
        return ": it is a part of a project report without its contents: use 'rptlink project-pages'";
    if (kind != report_kind::item)
        return "";
    return std::string(": this is an item report: use 'rptlink ") +
           (std::strcmp(command, "project-pages") == 0 ? "item-pages" : "item-doc") + "' (or 'rptlink convert')";
}

const char *page_kind_name(int kind)
{
    switch (kind) {
    case 1: return "equipment design data";
    case 2: return "component design data";
    case 3: return "area bulks";
    case 4: return "bulk material design data";
    default: return "bulk lines";
    }
}

std::vector<page_row> split_into_pages(bool project, const std::string &report,
                                       const std::optional<std::string> &chosen_template, const std::string &folder,
                                       const host_lists &lists)
{
    const staging_folder staging(folder);
    const std::string page_template =
        template_path_for(chosen_template, template_kind::item_page, staging.path(), lists.text());
    owned_list numbers, page_names, texts;
    const auto splitter = project ? RUV_create_indiv_files : RUX_Create_indiv_files;
    const std::string into = staging.path() + separator;
    const int written = splitter(report.c_str(), page_template.c_str(), into.c_str(), numbers.get(), page_names.get(),
                                 texts.get(), lists.listed_items());
    if (!written)
        throw failure(exit_code::failed,
                      with_library_messages("cannot split " + in_quotes(report) + " into pages in " + in_quotes(folder)));
    const std::string prefix = project ? "CP" : "IT";
    std::vector<page_row> rows;
    int number = 1;
    const int count = list2_length(numbers.get());
    for (int i = 0; i < count; ++i) {
        uint64_t kind = 0;
        const char *item = list2_get_item(numbers.get(), i, &kind);
        const char *page = list2_get_item(page_names.get(), i, nullptr);
        const char *text = list2_get_item(texts.get(), i, nullptr);
        page_row row{item ? item : "", static_cast<int>(kind), "", text ? text : ""};
        if (page && *page)
            row.page = claim_page_name(staging.file(page), folder, prefix, &number);
        rows.push_back(std::move(row));
    }
    return rows;
}

link_counts write_item_document(const std::string &report, const std::optional<std::string> &chosen_template,
                                const std::string &document, const host_lists &lists, bool legacy)
{
    staged_document staged(document);
    const std::string template_path =
        template_path_for(chosen_template, template_kind::item_report, staged.folder().path(), lists.text());
    const int written = legacy ? convert_earlier(report, template_path, staged.path(), lists.listed_items())
                               : rux_to_html(report.c_str(), template_path.c_str(), staged.path().c_str(),
                                             lists.items(), lists.names(), lists.odb_id());
    if (!written)
        throw failure(exit_code::failed, with_library_messages("cannot write the document " + in_quotes(document) +
                                                               " from " + in_quotes(report)));
    link_counts counts;
    const anchor_pattern pattern = find_anchor_pattern(template_path, "_DEST_PAGE_");
    if (legacy) {
        anchor_pattern bulk = find_anchor_pattern(template_path, "_DEST_BULK_");
        counts.pages = count_anchored_items(staged.path(), pattern, {"ITEM"})[0];
        counts.bulk_blocks = count_anchored_items(staged.path(), bulk, {"BULK"})[0];
    } else {
        const auto found = count_anchored_items(staged.path(), pattern, {"_DD_", "_MX_", "_BK_"});
        counts.design_data = found[0];
        counts.summary = found[1];
        counts.bulk = found[2];
    }
    // A document without a single link is no document of an item report: it is not kept.
    if (counts.design_data + counts.summary + counts.bulk + counts.pages + counts.bulk_blocks == 0)
        throw failure(exit_code::failed, "no items found in " + in_quotes(report) + ": is this an item report?");
    staged.finish();
    return counts;
}

navigation_summary write_navigation(const std::string &report, const std::optional<std::string> &chosen_template,
                                    const std::string &document, const host_lists &lists)
{
    const bool scratch = document.empty();
    staged_document staged(scratch ? std::string("-") : document);
    const std::string template_path =
        template_path_for(chosen_template, template_kind::navigation, staged.folder().path(), lists.text());
    std::vector<char> report_path(report.begin(), report.end());
    report_path.push_back('\0');
    rl_list tree = 0;
    const int result = sp_link_splitter_htm(report_path.data(), template_path.c_str(), staged.path().c_str(), &tree,
                                            lists.items(), lists.names(), lists.odb_id());
    navigation_summary summary;
    summary.tree = take_tree(tree, summary.topics);
    const std::string said = take_library_messages();
    if (result != RPTLINK_NAV_DONE)
        throw navigation_failure_said(report, result, said);
    if (!said.empty())
        say_note(in_quotes(report) + ": " + said);
    if (!scratch)
        staged.finish();
    return summary;
}

void print_tree(const std::vector<tree_node> &tree, int depth)
{
    for (const tree_node &node : tree) {
        std::printf("%s\"%s\"\n", std::string(static_cast<std::size_t>(depth) * 2, ' ').c_str(), node.text.c_str());
        print_tree(node.children, depth + 1);
    }
}

}  // namespace rptlink::cli
