#include "VideoHistoryMigration.h"

#include "AppError.h"
#include "SqliteConnection.h"
#include "VideoHistorySchema.h"

#include <array>

namespace VideoHistoryMigration {

namespace {

using Step = void (*)(SqliteConnection&);

// Step n takes a database of version n to version n + 1; a new schema version adds one step.
constexpr std::array<Step, 1> steps{
    [](SqliteConnection& connection) { connection.execute(VideoHistorySchema::createTable); },
};
static_assert(steps.size() == VideoHistorySchema::version);

qint64 storedVersion(SqliteConnection& connection) {
    auto read = connection.prepare(QStringLiteral("PRAGMA user_version"));
    return read.step() ? read.column(0).toLongLong() : 0;
}

} // namespace

void toCurrentVersion(SqliteConnection& connection) {
    const qint64 version = storedVersion(connection);
    if (version > VideoHistorySchema::version)
        throw AppError(QStringLiteral("The history database has schema version %1, newer than "
                                      "version %2 that this program reads; it was not opened")
                           .arg(version)
                           .arg(VideoHistorySchema::version));
    if (version == VideoHistorySchema::version)
        return;
    for (qint64 step = version; step < VideoHistorySchema::version; ++step)
        steps[static_cast<size_t>(step)](connection);
    const QByteArray setVersion =
        "PRAGMA user_version = " + QByteArray::number(VideoHistorySchema::version);
    connection.execute(setVersion.constData());
}

} // namespace VideoHistoryMigration
