#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the player screen is opened on: one library entry and where playback starts. It is the
// screen's single `request` property, pushed by whoever opens the screen.
struct PlayRequest {
    Q_GADGET
    QML_VALUE_TYPE(playRequest)

    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString contentUrl MEMBER contentUrl)
    // Null when no content id is known.
    Q_PROPERTY(QVariant contentId READ contentIdValue)
    // Milliseconds.
    Q_PROPERTY(qint64 startPosition MEMBER startPosition)
    // The English name of a language whose stored captions show from the start; "" for none.
    Q_PROPERTY(QString captionLanguage MEMBER captionLanguage)
    // A subtitle file kept with the entry that shows from the start; "" for none.
    Q_PROPERTY(QString subtitleFile MEMBER subtitleFile)
    // The stream index of a subtitle track of the file that shows from the start; -1 for none.
    Q_PROPERTY(int subtitleTrack MEMBER subtitleTrack)

public:
    QString title;
    QString path;
    QString contentUrl;
    std::optional<QString> contentId;
    qint64 startPosition = 0;
    QString captionLanguage = {};
    QString subtitleFile = {};
    int subtitleTrack = -1;

    QVariant contentIdValue() const;
    // The player screen's initial properties for this request.
    QVariantMap screenProperties() const;
    // The request among pushed screen properties; a default request when there is none.
    static PlayRequest fromScreenProperties(const QVariantMap& properties);

    bool operator==(const PlayRequest&) const = default;
};
