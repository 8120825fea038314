/*
 * Shows the caption for the current playback position and changes it on time even between position
 * reports. Each report sets an anchor, from which _followedPosition extrapolates with a clock and
 * the playback rate. Changes of position, playing state, rate or captions, and the timer, all end
 * in _follow: it looks up the cue, updates the text and layout if needed, and sets the timer for
 * the next change. Any change to what the extrapolation depends on must re-anchor first.
 */
#include "SubtitleWidget.h"

#include "SubtitleLineBalancer.h"
#include "Timing.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace {

// Position reports may trail the followed position by about a frame; such a small step back
// while playing must not bring the previous caption back for a frame.
constexpr qint64 backwardToleranceUs = 150'000;
// Without a report for this many report periods the followed position stops advancing.
constexpr int reportPeriodsFollowed = 4;
// Taken on both sides: a window 1000 wide leaves 800 for the text.
constexpr qreal paddingShare = 0.1;

} // namespace

SubtitleWidget::SubtitleWidget(QQuickItem* parent) : QQuickPaintedItem(parent) {
    _changeTimer.setSingleShot(true);
    _changeTimer.setTimerType(Qt::PreciseTimer);
    connect(&_changeTimer, &QTimer::timeout, this, &SubtitleWidget::_follow);
    _anchorClock.start();
}

void SubtitleWidget::setPosition(qint64 positionMs) {
    const bool moved = positionMs != _positionMs;
    _positionMs = positionMs;
    // Done even for an unchanged position, because each report also renews the time the
    // extrapolation may run.
    _reanchor(positionMs * 1000);
    if (moved)
        emit positionChanged();
    _follow();
}

void SubtitleWidget::setPlaying(bool playing) {
    if (playing == _playing)
        return;
    // Must come before _playing changes: _followedPosition still has to count the time played so
    // far, or pausing would fall back to the last report.
    _reanchor(_followedPosition());
    _playing = playing;
    emit playingChanged();
    _follow();
}

void SubtitleWidget::setPlaybackRate(qreal rate) {
    if (rate == _playbackRate)
        return;
    // The time elapsed so far is settled at the old rate; otherwise the new rate would apply to it
    // as well.
    _reanchor(_followedPosition());
    _playbackRate = rate;
    emit playbackRateChanged();
    _follow();
}

void SubtitleWidget::setCaptions(QList<CaptionCue> captions) {
    _captions = std::move(captions);
    _timeline = CaptionTimeline(_captions);
    // The key holds a cue's index but not its text, so a new list with the same index would
    // otherwise keep showing the old caption.
    _balancedFor.reset();
    emit captionsChanged();
    _follow();
}

void SubtitleWidget::setFontSize(qreal size) {
    if (size == _fontSize)
        return;
    _fontSize = size;
    emit fontSizeChanged();
    _relayout();
}

void SubtitleWidget::setColor(const QColor& color) {
    if (color == _color)
        return;
    _color = color;
    emit colorChanged();
    update();
}

QFont SubtitleWidget::captionFont() const {
    QFont font(QStringLiteral("Proxima Nova"));
    // Rounded to whole pixels and kept at 1 or more, since QFont does not accept a pixel size of
    // 0.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(_fontSize))));
    font.setWeight(QFont::Bold);
    return font;
}

void SubtitleWidget::paint(QPainter* painter) {
    if (!_layout)
        return;
    painter->translate(_padding(), 0);
    _layout->paint(*painter, _color, window() ? window()->effectiveDevicePixelRatio() : 1.0);
}

void SubtitleWidget::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Height is left out because _relayout sets the implicit height itself and the layout depends
    // on width alone.
    if (newGeometry.width() != oldGeometry.width())
        _relayout();
}

qreal SubtitleWidget::_windowWidth() const {
    return window() ? window()->width() : width();
}

qreal SubtitleWidget::_padding() const {
    return _windowWidth() * paddingShare;
}

bool SubtitleWidget::_extrapolationExhausted() const {
    return _anchorClock.elapsed() >=
           static_cast<qint64>(reportPeriodsFollowed) * Timing::current().playbackNotify;
}

// While playing, the anchor plus the time since it, scaled by the rate. At rate 2, 100 ms after
// the anchor gives 200 ms further on.
qint64 SubtitleWidget::_followedPosition() const {
    if (!_playing)
        return _anchorUs;
    const qint64 limitUs =
        static_cast<qint64>(reportPeriodsFollowed) * Timing::current().playbackNotify * 1000;
    const qint64 elapsedUs = std::min(_anchorClock.nsecsElapsed() / 1000, limitUs);
    return _anchorUs + static_cast<qint64>(static_cast<double>(elapsedUs) * _playbackRate);
}

void SubtitleWidget::_reanchor(qint64 positionUs) {
    _anchorUs = positionUs;
    _anchorClock.restart();
}

void SubtitleWidget::_follow() {
    qint64 positionUs = _followedPosition();
    // With the last lookup at 10.00 s, a report of 9.95 s is held at 10.00 s, while one of 8 s
    // counts as a seek and is followed. When paused, every step back is followed.
    if (_playing && positionUs < _lastLookupUs && _lastLookupUs - positionUs <= backwardToleranceUs)
        positionUs = _lastLookupUs;
    _lastLookupUs = positionUs;
    _checkForSubtitleUpdate(positionUs);
    _scheduleNextChange(positionUs);
}

void SubtitleWidget::_scheduleNextChange(qint64 positionUs) {
    _changeTimer.stop();
    // An exhausted extrapolation stands still, so a timer would keep firing without reaching the
    // next change; the next report starts it again.
    if (!_playing || _playbackRate <= 0 || _extrapolationExhausted())
        return;
    const std::optional<qint64> next = _timeline.nextChangeAfter(positionUs);
    if (!next)
        return;
    const double waitMs = static_cast<double>(*next - positionUs) / 1000.0 / _playbackRate;
    // Rounded up so the timer does not fire just before the change: 500500 us at rate 2 is 250.25
    // ms and waits 251. The cap keeps the value within int.
    _changeTimer.start(static_cast<int>(std::min(std::ceil(waitMs), 1.0e9)));
}

void SubtitleWidget::_checkForSubtitleUpdate(qint64 positionUs) {
    const int index = _timeline.indexAt(positionUs);
    const qreal availableWidth = _windowWidth() * (1 - 2 * paddingShare);
    // Skips font measuring while caption, size and width stay the same; a change in any of them
    // makes the next lookup choose the line break again.
    const Balanced key{index, _fontSize, availableWidth};
    if (_balancedFor == key)
        return;
    _balancedFor = key;
    // A negative index means no cue at this position, and the empty text clears the caption.
    const QString text = index < 0 ? QString() : _captions[index].text;
    const QString balanced = SubtitleLineBalancer::balanceText(text, captionFont(), availableWidth);
    if (balanced == _shownText)
        return;
    _shownText = balanced;
    emit shownTextChanged();
    _relayout();
}

void SubtitleWidget::_relayout() {
    if (_shownText.isEmpty())
        _layout.reset();
    else
        _layout.emplace(_shownText, captionFont(), std::max(0.0, width() - 2 * _padding()));
    setImplicitHeight(_layout ? _layout->height() : 0);
    update();
}
