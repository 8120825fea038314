#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The state of "Search in this video": the lines of the media's stored captions that match what
// the user types, in time order, searched off the UI thread in the caption index; only the latest
// query's lines are shown.
class CaptionSearchState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // What the media's lines are indexed under: its file hash or YouTube video id, and its
    // subtitle files' media.
    Q_PROPERTY(QStringList medias MEMBER _medias NOTIFY mediasChanged)
    // One map per line: "startMs", "timeText", "language", "text".
    Q_PROPERTY(QVariantList lines READ lines NOTIFY linesChanged)

public:
    explicit CaptionSearchState(QObject* parent = nullptr);

    QVariantList lines() const { return _lines; }

    Q_INVOKABLE void search(const QString& typed);
    // A line as rich text, the words of the last query in bold and `colour`.
    Q_INVOKABLE QString highlighted(const QString& lineText, const QString& colour) const;

signals:
    void mediasChanged();
    void linesChanged();

private:
    QStringList _medias;
    // What was typed when the shown lines were found.
    QString _linesQuery;
    quint64 _generation = 0;
    QVariantList _lines;
};
