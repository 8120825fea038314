#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QString>

class QPainter;

// Lays a caption out centred within a width (wrapping lines that are still too wide) and draws it
// with a soft drop shadow, a dark rounded outline and the fill colour on top.
class OutlinedCaptionPainter {
public:
    OutlinedCaptionPainter(const QString& text, const QFont& font, qreal width);

    // The height the laid-out text needs, shadow included.
    qreal height() const { return _height; }
    void paint(QPainter& painter, const QColor& fill, qreal devicePixelRatio) const;

private:
    QPainterPath _glyphs;
    qreal _height = 0;
};
