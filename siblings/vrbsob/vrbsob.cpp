// The object database stand-in: attribute values kept in an SQLite file per identifier.
// An identifier that no file serves gives objects that are not valid; a file that cannot be
// opened leaves the object closed. Neither is a failure of the caller's.
#include "vrbsob.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <map>
#include <string>

namespace {

// A function-local static is built on first use, so code that runs during another unit's static
// initialisation still finds a constructed map.
std::map<unsigned long, std::string> &attached_databases()
{
    static std::map<unsigned long, std::string> databases;
    return databases;
}

// sqlite3_close refuses to close while a statement is still open, so each statement_handle must be
// destroyed before the database_handle it came from.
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
    // SQLite usually hands back a connection even when opening fails, so it is owned before rc is
    // examined and gets closed on both paths.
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

bool holds_attribute_table(sqlite3 *db)
{
    // SQLite can open a file without reading it, so a file that is no database may first show up
    // as a failure of this query.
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

CvrODB::CvrODB(unsigned long odb_id, const char *, int) : connection_(nullptr), odb_id_(odb_id)
{
    try {
        // Decided once: attaching a database later does not make this object valid, while
        // detaching one leaves it valid and makes Open return 0.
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
    // An open connection is kept as it is, so a newly attached path takes effect only after Close.
    if (connection_)
        return 1;
    try {
        auto found = attached_databases().find(odb_id_);
        if (found == attached_databases().end())
            return 0;
        database_handle db = open_read_only(found->second);
        // Tested again although vrbsob_attach did so, because the file may have changed since.
        if (!db || !holds_attribute_table(db.get()))
            return 0;
        connection_ = new connection{std::move(db)};
        return 1;
    } catch (...) {
        return 0;
    }
}

int CvrODB::IsOpen() const { return connection_ ? 1 : 0; }

int CvrODB::GetValue(const char *object, const char *attribute, char *value, int)
{
    if (!connection_ || !object || !attribute || !value)
        return 0;
    statement_handle statement = prepare(
        connection_->db.get(),
        "SELECT value FROM object_attributes WHERE object = ?1 AND attribute = ?2");
    if (!statement)
        return 0;
    // Bound values are never parsed as SQL, so a quote in an object name is plain data.
    sqlite3_bind_text(statement.get(), 1, object, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement.get(), 2, attribute, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return 0;
    // The text belongs to the statement and must be copied before that is finalized. An SQL NULL
    // gives a null pointer here and ends as an empty value with result 1.
    const unsigned char *text = sqlite3_column_text(statement.get(), 0);
    std::size_t length = text ? std::strlen(reinterpret_cast<const char *>(text)) : 0;
    // A 600-byte value is cut to 511 bytes, and its NUL lands at index 511, the last of the
    // caller's 512.
    if (length > 511)
        length = 511;
    if (length)
        std::memcpy(value, text, length);
    value[length] = '\0';
    return 1;
}

int CvrODB::Close(int)
{
    delete connection_;
    // Clearing the pointer keeps a second Close or the destructor from deleting the connection
    // twice.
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
        // This connection only probes the file and closes on return; the map keeps just the path,
        // which Open uses later.
        database_handle db = open_read_only(database_path);
        if (!db || !holds_attribute_table(db.get())) {
            // A failed attach also drops the path that served this identifier before.
            attached_databases().erase(odb_id);
            return 0;
        }
        attached_databases()[odb_id] = database_path;
        return 1;
    } catch (...) {
        return 0;
    }
}
