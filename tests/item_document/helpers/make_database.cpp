// Makes an SQLite database from a file of SQL statements, as the sqlite3 shell does with
// "sqlite3 DATABASE < FILE", for tests on machines without the shell:
//   rptlink-make-database SQL-FILE DATABASE
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: rptlink-make-database SQL-FILE DATABASE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string sql((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        std::fprintf(stderr, "rptlink-make-database: cannot read '%s'\n", argv[1]);
        return 1;
    }
    std::remove(argv[2]);
    sqlite3 *db = nullptr;
    char *error = nullptr;
    const bool ok = sqlite3_open(argv[2], &db) == SQLITE_OK && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "rptlink-make-database: %s\n", error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_close(db);
    return ok ? 0 : 1;
}
