#include "SqliteError.h"

#include <sqlite3.h>

SqliteError::SqliteError(int code, const char* message)
    : std::runtime_error(message ? message : sqlite3_errstr(code)), _code(code) {}

void SqliteError::raise(sqlite3* connection, int code) {
    throw SqliteError(code, connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code));
}
