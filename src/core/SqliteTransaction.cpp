#include "SqliteTransaction.h"

#include "SqliteConnection.h"
#include "SqliteError.h"

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : _connection(connection) {
    _connection.execute("BEGIN EXCLUSIVE");
}

SqliteTransaction::~SqliteTransaction() {
    if (!_open)
        return;
    try {
        _connection.execute("ROLLBACK");
    } catch (const SqliteError&) {
        // SQLite has already rolled the transaction back after the failure that brought us here.
    }
}

void SqliteTransaction::commit() {
    _connection.execute("COMMIT");
    _open = false;
}
