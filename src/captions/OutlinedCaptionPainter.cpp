#include "OutlinedCaptionPainter.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor outlineColour = QColor::fromRgba(0xFF141414);
constexpr qreal outlineWidth = 2;
constexpr qreal shadowOffsetY = 4;
constexpr qreal shadowBlurRadius = 4;
constexpr int shadowAlpha = 51; // 20 % of 255

// A blur radius as a Gaussian standard deviation, the usual conversion for drop shadows.
qreal blurSigma(qreal radius) {
    return radius * 0.57735 + 0.5;
}

// One horizontal or vertical pass of a box blur over an 8-bit alpha image.
void boxBlurPass(QImage& image, int radius, bool horizontal) {
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * radius + 1;
    std::vector<uchar> source(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) -> uchar& {
            return horizontal ? image.scanLine(line)[i] : image.scanLine(i)[line];
        };
        for (int i = 0; i < length; ++i)
            source[static_cast<std::size_t>(i)] = at(i);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? source[static_cast<std::size_t>(i)] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = static_cast<uchar>(sum / window);
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            if (leaving >= 0)
                sum -= source[static_cast<std::size_t>(leaving)];
            if (entering < length)
                sum += source[static_cast<std::size_t>(entering)];
        }
    }
}

// Three box passes each way approach a Gaussian of the given deviation.
void gaussianBlur(QImage& alpha, qreal sigma) {
    const auto radius =
        std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(alpha, radius, true);
        boxBlurPass(alpha, radius, false);
    }
}

} // namespace

OutlinedCaptionPainter::OutlinedCaptionPainter(const QString& text, const QFont& font,
                                               qreal width) {
    if (text.isEmpty())
        return;
    QString laidOut = text;
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = outlineWidth;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    _height = y + outlineWidth + shadowOffsetY + 3 * blurSigma(shadowBlurRadius);

    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont rawFont = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            QPainterPath glyph = rawFont.pathForGlyph(indexes[i]);
            glyph.translate(positions[i]);
            _glyphs.addPath(glyph);
        }
    }
}

void OutlinedCaptionPainter::paint(QPainter& painter, const QColor& fill,
                                   qreal devicePixelRatio) const {
    if (_glyphs.isEmpty())
        return;
    const QRectF bounds = _glyphs.boundingRect();
    const qreal margin = outlineWidth + 3 * blurSigma(shadowBlurRadius);
    const QRectF shadowArea = bounds.adjusted(-margin, -margin, margin, margin);

    QImage shadow((shadowArea.size() * devicePixelRatio).toSize(), QImage::Format_Alpha8);
    shadow.fill(0);
    {
        QPainter shadowPainter(&shadow);
        shadowPainter.setRenderHint(QPainter::Antialiasing);
        shadowPainter.scale(devicePixelRatio, devicePixelRatio);
        shadowPainter.translate(-shadowArea.topLeft());
        shadowPainter.fillPath(_glyphs, QColor(0, 0, 0, shadowAlpha));
    }
    gaussianBlur(shadow, blurSigma(shadowBlurRadius) * devicePixelRatio);
    shadow.setDevicePixelRatio(devicePixelRatio);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // An alpha-only image draws as black with that alpha.
    painter.drawImage(shadowArea.topLeft() + QPointF(0, shadowOffsetY), shadow);
    painter.strokePath(
        _glyphs, QPen(outlineColour, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(_glyphs, fill);
    painter.restore();
}
