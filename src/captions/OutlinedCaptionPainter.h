#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// Lays a caption out centred within a width (wrapping lines that are still too wide) and draws it
// with a soft drop shadow, a dark rounded outline and the fill colour on top.
// The glyphs are drawn once, from the font's glyph cache, into a coverage mask; the outline is
// that mask grown by half the stroke width and the shadow that mask blurred. Stroking and filling
// the glyph outlines as paths took tens of milliseconds per caption at 1080p, long enough for the
// frame that shows a new caption to be dropped.
class OutlinedCaptionPainter {
public:
    OutlinedCaptionPainter(const QString& text, const QFont& font, qreal width);

    // The height the laid-out text needs, shadow included.
    qreal height() const { return _height; }
    void paint(QPainter& painter, const QColor& fill, qreal devicePixelRatio) const;

private:
    QList<QGlyphRun> _runs;
    QRectF _inkBounds;
    qreal _height = 0;
};
