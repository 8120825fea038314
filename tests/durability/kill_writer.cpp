// Writes history rows or preference entries one at a time, in the home folder it is given, and
// prints "done <name>" once each write is reported complete; or, in "indexing" mode, takes the
// stored captions into the caption index as a start after an upgrade does. The kill test ends it
// with SIGKILL at random moments and then checks what the files hold.
//
//   kill_writer history|preferences|indexing <name prefix> <count>

#include "CaptionIndex.h"
#include "CaptionIndexTable.h"
#include "PreferencesStore.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <qcoro/qcorofuture.h>

namespace {

// Start-up is over: the kill moments are counted from here.
void reportWriting() {
    std::printf("writing\n");
    std::fflush(stdout);
}

void reportDone(const QString& name) {
    std::printf("done %s\n", qPrintable(name));
    std::fflush(stdout);
}

QCoro::Task<void> writeHistory(QString prefix, int count) {
    reportWriting();
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("/media/%1_%2.mp4").arg(prefix).arg(i);
        const HistoryRecord record{{"title", QStringLiteral("Clip %1").arg(i)},
                                   {"duration", 60 + i},
                                   {"path", path},
                                   {"thumbnail", QString()},
                                   {"isVideo", 1},
                                   {"original_file_format", QStringLiteral(".mp4")}};
        auto inserting = VideoHistoryDatabaseHelper::instance().insertVideo(record);
        co_await inserting;
        reportDone(path);
    }
    QCoreApplication::quit();
}

QCoro::Task<void> writePreferences(QString prefix, int count) {
    PreferencesStore& store = PreferencesStore::instance();
    const QString captions =
        QStringLiteral(R"([{"start_time":"00:00:01,000","end_time":"00:00:02,000","text":"%1"}])");
    reportWriting();
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("%1_%2").arg(prefix).arg(i);
        store.setString(key, captions.arg(QString(2000, QLatin1Char('x'))));
        auto writing = store.written();
        if (co_await writing)
            reportDone(key);
    }
    QCoreApplication::quit();
}

QCoro::Task<void> indexStoredCaptions() {
    PreferencesStore::instance().setMirror(CaptionIndexTable::mirror());
    reportWriting();
    auto indexing = CaptionIndex::instance().catchUp();
    co_await indexing;
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Velo"));
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: kill_writer history|preferences|indexing <prefix> <count>\n");
        return 2;
    }
    const QString prefix = arguments.at(2);
    const int count = arguments.at(3).toInt();
    const QString mode = arguments.at(1);
    std::optional<QCoro::Task<void>> writing;
    QTimer::singleShot(0, [&] {
        if (mode == QLatin1String("history"))
            writing.emplace(writeHistory(prefix, count));
        else if (mode == QLatin1String("indexing"))
            writing.emplace(indexStoredCaptions());
        else
            writing.emplace(writePreferences(prefix, count));
    });
    return app.exec();
}
