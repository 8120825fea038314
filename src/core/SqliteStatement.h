#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement; values always go in as bound parameters.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* connection, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds `values` to the parameters 1..n, after a run too. An invalid QVariant binds NULL.
    void bind(const QVariantList& values);
    // Advances to the next row; false once the statement is done.
    bool step();
    // Runs the statement to its end.
    void run();

    int columnCount() const;
    QStringList columnNames() const;
    QVariant column(int index) const;

private:
    void bindOne(int index, const QVariant& value);

    sqlite3* _connection;
    sqlite3_stmt* _statement = nullptr;
};
