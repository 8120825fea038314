#include "InsertNormaliser.h"

#include <QUrl>

namespace {

bool isAbsent(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

QVariant normalisedIsVideo(const QVariant& value) {
    if (isAbsent(value))
        return 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().toLower();
        if (text == QLatin1String("true"))
            return 1;
        if (text == QLatin1String("false"))
            return 0;
    }
    return value;
}

} // namespace

namespace InsertNormaliser {

HistoryRecord normalise(HistoryRecord record, qint64 nowMs, const QString& youtubeMainDomain) {
    const QVariant videoId = record.value(QStringLiteral("videoId"));
    if (!isAbsent(videoId) && isAbsent(record.value(QStringLiteral("content_url"))))
        record.set(QStringLiteral("content_url"),
                   QStringLiteral("https://www.") + youtubeMainDomain +
                       QStringLiteral("/watch?v=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(videoId.toString())));
    record.set(QStringLiteral("watch_time"), 0);
    record.set(QStringLiteral("last_seen"), nowMs);
    const QVariant duration = record.value(QStringLiteral("duration"));
    record.set(QStringLiteral("duration"), isAbsent(duration) ? QVariant(0) : duration);
    record.set(QStringLiteral("isVideo"),
               normalisedIsVideo(record.value(QStringLiteral("isVideo"))));
    return record;
}

} // namespace InsertNormaliser
