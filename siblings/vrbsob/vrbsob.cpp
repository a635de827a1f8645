// The object database stand-in: attribute values kept in an SQLite file per identifier.
// An identifier that no file serves gives objects that are not valid; a file that cannot be
// opened leaves the object closed. Neither is a failure of the caller's.
#include "vrbsob.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <map>
#include <string>

namespace {

// Identifier to database path, shared by every object in the process. As a function-local static
// it is built on first use, so a call made during another unit's static initialization finds it
// ready.
std::map<unsigned long, std::string> &attached_databases()
{
    static std::map<unsigned long, std::string> databases;
    return databases;
}

using upper_half = std::array<char16_t, 128>;

// The code page in which an identifier's values are handed out; none: UTF-8, as stored.
std::map<unsigned long, upper_half> &code_pages()
{
    static std::map<unsigned long, upper_half> pages;
    return pages;
}

// A code page text in UTF-8.
std::string stored_form(const char *text, const upper_half &page)
{
    std::string out;
    for (const char *at = text; *at; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        // A byte whose table entry is 0 becomes U+FFFD rather than vanishing, so the text keeps
        // its character count. With 0x20AC as the first entry, byte 0x80 leaves the last branch
        // below as E2 82 AC.
        const char32_t c = byte < 0x80 ? byte : page[byte - 0x80] ? page[byte - 0x80] : 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A UTF-8 text in the code page: a character it lacks, or a byte that is no UTF-8, as '?'.
std::string handed_out_form(const unsigned char *text, const upper_half &page)
{
    std::string out;
    for (const unsigned char *at = text; *at;) {
        char32_t c = *at;
        // The lead byte alone gives the sequence length; 0 marks a byte that cannot start one,
        // such as a stray continuation byte.
        int length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        // Setting length to 0 also ends the loop. The terminating NUL is no continuation byte, so
        // a sequence cut off at the end of the text stops here and nothing past it is read.
        for (int i = 1; i < length; ++i)
            if ((at[i] & 0xC0) != 0x80)
                length = 0;
        if (length == 0) {
            out += '?';
            // Only the one byte is skipped, so decoding resumes at the next byte, which may start
            // a good character.
            ++at;
            continue;
        }
        if (length > 1) {
            // Strips the length bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or
            // 4 bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
            c &= 0x3F >> (length - 1);
            for (int i = 1; i < length; ++i)
                c = (c << 6) | (at[i] & 0x3F);
        }
        at += length;
        // The cast drops the high bits of a four-byte character, which could then match an
        // unrelated entry; the c <= 0xFFFF test below rules that out.
        const auto found = std::find(page.begin(), page.end(), static_cast<char16_t>(c));
        out += c < 0x80 ? static_cast<char>(c)
               : c <= 0xFFFF && found != page.end() ? static_cast<char>(0x80 + (found - page.begin()))
                                                    : '?';
    }
    return out;
}

struct database_closer {
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
struct statement_finalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using database_handle = std::unique_ptr<sqlite3, database_closer>;
using statement_handle = std::unique_ptr<sqlite3_stmt, statement_finalizer>;

database_handle open_read_only(const std::string &path)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Owned before rc is looked at, because SQLite usually hands out a handle even when opening
    // fails, and that one must be closed too.
    database_handle handle(db);
    if (rc != SQLITE_OK)
        handle.reset();
    return handle;
}

statement_handle prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return statement_handle();
    return statement_handle(statement);
}

// SQLite reads the file only when a statement needs it, so this query also turns away a file that
// opened but is no database.
bool holds_attribute_table(sqlite3 *db)
{
    statement_handle statement = prepare(
        db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'object_attributes'");
    return statement && sqlite3_step(statement.get()) == SQLITE_ROW;
}

}  // namespace

struct CvrODB::connection {
    database_handle db;
};

CvrBase::CvrBase() : valid_(0) {}
CvrBase::~CvrBase() = default;
int CvrBase::IsValid() const { return valid_; }

// Validity is settled here once: attaching a file later does not make an existing object valid.
CvrODB::CvrODB(unsigned long odb_id, const char *, int) : connection_(nullptr), odb_id_(odb_id)
{
    try {
        valid_ = attached_databases().count(odb_id) ? 1 : 0;
    } catch (...) {
        valid_ = 0;
    }
}

CvrODB::~CvrODB() { delete connection_; }

int CvrODB::Open(int)
{
    if (!valid_)
        return 0;
    // Opening twice keeps the first connection, even if another file has been attached since.
    if (connection_)
        return 1;
    try {
        auto found = attached_databases().find(odb_id_);
        // The identifier may have been detached since construction, so a valid object can still
        // fail to open.
        if (found == attached_databases().end())
            return 0;
        database_handle db = open_read_only(found->second);
        if (!db || !holds_attribute_table(db.get()))
            return 0;
        connection_ = new connection{std::move(db)};
        return 1;
    } catch (...) {
        return 0;
    }
}

int CvrODB::IsOpen() const { return connection_ ? 1 : 0; }

// On a 0 result value is left as it was. A stored NULL counts as found and gives the empty text.
int CvrODB::GetValue(const char *object, const char *attribute, char *value, int)
{
    if (!connection_ || !object || !attribute || !value)
        return 0;
    statement_handle statement = prepare(
        connection_->db.get(),
        "SELECT value FROM object_attributes WHERE object = ?1 AND attribute = ?2");
    if (!statement)
        return 0;
    const upper_half *page = nullptr;
    std::string object_stored, attribute_stored, handed_out;
    try {
        // Looked up on each call, so a new code page takes effect on objects already open.
        const auto found = code_pages().find(odb_id_);
        if (found != code_pages().end()) {
            page = &found->second;
            object_stored = stored_form(object, *page);
            attribute_stored = stored_form(attribute, *page);
            object = object_stored.c_str();
            attribute = attribute_stored.c_str();
        }
        // SQLITE_TRANSIENT makes SQLite copy the text during the call.
        sqlite3_bind_text(statement.get(), 1, object, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement.get(), 2, attribute, -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement.get()) != SQLITE_ROW)
            return 0;
        // The text belongs to the statement, which lives to the end of the function; the copy into
        // value is made before that.
        const unsigned char *text = sqlite3_column_text(statement.get(), 0);
        if (page && text) {
            handed_out = handed_out_form(text, *page);
            text = reinterpret_cast<const unsigned char *>(handed_out.c_str());
        }
        std::size_t length = text ? std::strlen(reinterpret_cast<const char *>(text)) : 0;
        // Leaves room for the NUL in the 512 bytes: a 600-byte value is stored as 511 bytes with
        // the NUL at index 511.
        if (length > 511)
            length = 511;
        if (length)
            std::memcpy(value, text, length);
        value[length] = '\0';
        return 1;
    } catch (...) {
        return 0;
    }
}

int CvrODB::Close(int)
{
    delete connection_;
    // Cleared so that the destructor does not delete it again and Open can connect anew; valid_
    // stays as it was.
    connection_ = nullptr;
    return 1;
}

extern "C" int vrbsob_attach(unsigned long odb_id, const char *database_path)
{
    try {
        if (!database_path) {
            attached_databases().erase(odb_id);
            return 0;
        }
        database_handle db = open_read_only(database_path);
        if (!db || !holds_attribute_table(db.get())) {
            // A failed attach also drops the file attached before, so the identifier is then
            // served by none.
            attached_databases().erase(odb_id);
            return 0;
        }
        // Only the path is kept; the connection used for the check closes on return, and each
        // object opens its own.
        attached_databases()[odb_id] = database_path;
        return 1;
    } catch (...) {
        return 0;
    }
}

extern "C" int vrbsob_set_code_page(unsigned long odb_id, const unsigned short *upper)
{
    try {
        if (!upper) {
            code_pages().erase(odb_id);
            return 1;
        }
        upper_half page{};
        // Reads exactly 128 entries from the caller's table; the copy means that the table need
        // not outlive the call.
        std::copy(upper, upper + page.size(), page.begin());
        code_pages()[odb_id] = page;
        return 1;
    } catch (...) {
        return 0;
    }
}
