#include "SqliteStatement.h"

#include "SqliteError.h"

#include <limits>
#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3* connection, const QString& sql)
    : _connection(connection) {
    const QByteArray text = sql.toUtf8();
    const int code =
        sqlite3_prepare_v2(_connection, text.constData(), int(text.size()), &_statement, nullptr);
    if (code != SQLITE_OK)
        SqliteError::raise(_connection, code);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

void SqliteStatement::bind(const QVariantList& values) {
    // A statement that has run is bound again for its next run.
    sqlite3_reset(_statement);
    for (int i = 0; i < values.size(); ++i)
        bindOne(i + 1, values[i]);
}

void SqliteStatement::bindOne(int index, const QVariant& value) {
    int code = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        code = sqlite3_bind_null(_statement, index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        code = sqlite3_bind_int64(_statement, index, value.toLongLong());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // SQLite integers are signed 64-bit; larger values can only be kept as reals.
        code = value.toULongLong() <= quint64(std::numeric_limits<qint64>::max())
                   ? sqlite3_bind_int64(_statement, index, value.toLongLong())
                   : sqlite3_bind_double(_statement, index, value.toDouble());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        code = sqlite3_bind_double(_statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        code = sqlite3_bind_blob64(_statement, index, bytes.constData(),
                                   sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        code = sqlite3_bind_text64(_statement, index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    if (code != SQLITE_OK)
        SqliteError::raise(_connection, code);
}

bool SqliteStatement::step() {
    const int code = sqlite3_step(_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    SqliteError::raise(_connection, code);
}

void SqliteStatement::run() {
    while (step()) {
    }
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(_statement);
}

QStringList SqliteStatement::columnNames() const {
    QStringList names;
    for (int i = 0; i < columnCount(); ++i)
        names << QString::fromUtf8(sqlite3_column_name(_statement, i));
    return names;
}

QVariant SqliteStatement::column(int index) const {
    switch (sqlite3_column_type(_statement, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(_statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(_statement, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, index));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(_statement, index)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(_statement, index));
        return QVariant(QByteArray(data, sqlite3_column_bytes(_statement, index)));
    }
    default:
        return QVariant();
    }
}
