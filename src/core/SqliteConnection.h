#pragma once

#include "SqliteStatement.h"

#include <QString>

struct sqlite3;

// One open SQLite connection, closed when the object goes. Used from one thread at a time, so
// SQLite does not lock it for every call.
class SqliteConnection {
public:
    // Opens (or creates) the file for reading and writing; throws SqliteError.
    explicit SqliteConnection(const QString& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqliteStatement prepare(const QString& sql) { return SqliteStatement(_connection, sql); }
    // Runs a statement that takes no values (transaction control, schema).
    void execute(const char* sql);

    qint64 lastInsertRowId() const;
    int changes() const;

private:
    sqlite3* _connection = nullptr;
};
