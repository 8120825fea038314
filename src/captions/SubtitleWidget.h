#pragma once

#include "CaptionCue.h"
#include "CaptionTimeline.h"
#include "OutlinedCaptionPainter.h"

#include <QColor>
#include <QElapsedTimer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

// Draws the caption at the playing position over the video, balanced over two lines when long.
// The player feeds it the position reports, the playing flag, the caption list, the size and the
// colour. Between two reports it follows the position by itself while playing (from the last
// report, its time and the playback rate) and wakes exactly when the shown caption changes, so a
// caption comes up within a frame of its start. It repaints only when the shown text, size,
// colour or width changes.
class SubtitleWidget : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Milliseconds; every write counts as a position report, even with the same value.
    Q_PROPERTY(qint64 position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(
        qreal playbackRate READ playbackRate WRITE setPlaybackRate NOTIFY playbackRateChanged)
    Q_PROPERTY(QList<CaptionCue> captions READ captionList WRITE setCaptions NOTIFY captionsChanged)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownTextChanged)

public:
    explicit SubtitleWidget(QQuickItem* parent = nullptr);

    qint64 position() const { return _positionMs; }
    void setPosition(qint64 positionMs);
    bool playing() const { return _playing; }
    void setPlaying(bool playing);
    qreal playbackRate() const { return _playbackRate; }
    void setPlaybackRate(qreal rate);
    const QList<CaptionCue>& captionList() const { return _captions; }
    // A new list shows at once, even while paused.
    void setCaptions(QList<CaptionCue> captions);
    qreal fontSize() const { return _fontSize; }
    void setFontSize(qreal size);
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    QString shownText() const { return _shownText; }

    // The font the caption is measured and drawn in.
    QFont captionFont() const;
    void paint(QPainter* painter) override;

signals:
    void positionChanged();
    void playingChanged();
    void playbackRateChanged();
    void captionsChanged();
    void fontSizeChanged();
    void colorChanged();
    void shownTextChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal _windowWidth() const;
    qreal _padding() const;
    qint64 _followedPosition() const;
    bool _extrapolationExhausted() const;
    void _reanchor(qint64 positionUs);
    void _follow();
    void _scheduleNextChange(qint64 positionUs);
    void _checkForSubtitleUpdate(qint64 positionUs);
    void _relayout();

    qint64 _positionMs = 0;
    bool _playing = false;
    qreal _playbackRate = 1.0;
    QList<CaptionCue> _captions;
    CaptionTimeline _timeline;
    qreal _fontSize = 16;
    QColor _color = Qt::white;

    QString _shownText;
    std::optional<OutlinedCaptionPainter> _layout;

    // The position reported last (microseconds) and when; the one looked up last.
    qint64 _anchorUs = 0;
    QElapsedTimer _anchorClock;
    qint64 _lastLookupUs = 0;
    QTimer _changeTimer;

    // The caption, size and width the shown text was balanced for.
    struct Balanced {
        int index;
        qreal fontSize;
        qreal width;
        bool operator==(const Balanced&) const = default;
    };
    std::optional<Balanced> _balancedFor;
};
