#pragma once

#include "HistoryRecord.h"
#include "VideoBloc.h"

#include <QDateTime>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

// Libraries of the size a benchmark asks for, with titles of three to six words from a small
// vocabulary so that fuzzy queries meet near misses as well as matches.
namespace SampleLibrary {

inline QString title(int i) {
    static const QStringList words =
        QStringLiteral(
            "holiday rome paris garden party birthday concert lecture tutorial cooking recipe "
            "football match highlights trailer episode season finale interview podcast music video "
            "live session review unboxing travel vlog mountain beach sunset family dinner wedding "
            "speech keynote chapter lesson piano guitar drums dance workshop documentary nature "
            "ocean forest city night market street food festival game walkthrough speedrun")
            .split(QLatin1Char(' '));
    quint32 state = quint32(i) * 2654435761u + 12345u;
    const int count = 3 + int(state % 4);
    QStringList picked;
    for (int w = 0; w < count; ++w) {
        state = state * 1664525u + 1013904223u;
        picked.append(words[int((state >> 8) % quint32(words.size()))]);
    }
    picked.first()[0] = picked.first()[0].toUpper();
    return picked.join(QLatin1Char(' ')) + QStringLiteral(" %1").arg(i);
}

inline QString path(int i) {
    return QStringLiteral("/home/user/Documents/Korvane/Velo/clip_%1.mp4").arg(i);
}

inline QList<HistoryRecord> records(int count) {
    QList<HistoryRecord> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(
            HistoryRecord{{QStringLiteral("title"), title(i)}, {QStringLiteral("path"), path(i)}});
    return list;
}

// Writes rows first .. first + count - 1 straight into the database file (the table must exist);
// row i gets the thumbnail `thumbnails[i % size]` when any are given.
inline void fill(const QString& file, int first, int count, const QStringList& thumbnails = {}) {
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO video_history (title, duration, path, thumbnail, watch_time, "
                       "last_seen, isVideo) VALUES (?, ?, ?, ?, 0, ?, 1)",
                       -1, &insert, nullptr);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = first; i < first + count; ++i) {
        const QByteArray name = title(i).toUtf8();
        const QByteArray media = path(i).toUtf8();
        const QByteArray thumbnail =
            thumbnails.isEmpty() ? QByteArray() : thumbnails[i % thumbnails.size()].toUtf8();
        sqlite3_bind_text(insert, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, 60 + i % 3000);
        sqlite3_bind_text(insert, 3, media.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, thumbnail.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 5, now - i * 1000);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Runs the event loop until `bloc` publishes VideoLoaded.
inline void waitForLoaded(VideoBloc& bloc) {
    QEventLoop loop;
    QObject::connect(&bloc, &VideoBloc::stateChanged, &loop, [&] {
        if (bloc.kind() == VideoBloc::StateKind::Loaded)
            loop.quit();
    });
    loop.exec();
}

} // namespace SampleLibrary
