#pragma once

#include "GeneratedCaption.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One caption as the overlay shows it: its span in milliseconds, parsed once from the service's
// time texts, and its text. A cue whose times do not parse keeps its place in the list but is
// never shown.
struct CaptionCue {
    Q_GADGET
    QML_VALUE_TYPE(captionCue)

    Q_PROPERTY(qint64 startMs MEMBER startMs)
    Q_PROPERTY(qint64 endMs MEMBER endMs)
    Q_PROPERTY(QString text MEMBER text)

public:
    // The span of a cue whose times do not parse.
    static constexpr qint64 untimed = -1;

    qint64 startMs = untimed;
    qint64 endMs = untimed;
    QString text;

    // Both ends parsed and in order.
    bool isTimed() const;

    static CaptionCue fromCaption(const GeneratedCaption& caption);
    static QList<CaptionCue> fromCaptions(const QList<GeneratedCaption>& captions);

    bool operator==(const CaptionCue&) const = default;
};
