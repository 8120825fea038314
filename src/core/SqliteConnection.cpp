#include "SqliteConnection.h"

#include "SqliteError.h"
#include "Timing.h"

#include <sqlite3.h>

SqliteConnection::SqliteConnection(const QString& path) {
    const int code =
        sqlite3_open_v2(path.toUtf8().constData(), &_connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const SqliteError error(code, _connection ? sqlite3_errmsg(_connection) : nullptr);
        sqlite3_close(_connection);
        throw error;
    }
    sqlite3_extended_result_codes(_connection, 1);
    sqlite3_busy_timeout(_connection, Timing::current().databaseBusyWait);
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close(_connection);
}

void SqliteConnection::execute(const char* sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(_connection, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const SqliteError error(code, message);
        sqlite3_free(message);
        throw error;
    }
}

qint64 SqliteConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(_connection);
}

int SqliteConnection::changes() const {
    return sqlite3_changes(_connection);
}
