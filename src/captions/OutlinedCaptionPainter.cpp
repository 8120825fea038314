/*
 * Lays out a caption once and paints it with a dark outline and a soft shadow. The constructor
 * wraps the text into centred lines and keeps their glyph runs, ink bounds and total height. paint
 * draws the runs into a coverage mask in device pixels, derives the outline (grown) and the shadow
 * (gaussianBlur) from that mask, and blends the three into one image. The layout is in logical
 * units; the pixel ratio is applied only in paint.
 */
#include "OutlinedCaptionPainter.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor outlineColour = QColor::fromRgba(0xFF141414);
// A stroke this wide centred on the glyph edges shows half its width outside the fill.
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
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int lines = horizontal ? image.height() : image.width();
    const int length = horizontal ? image.width() : image.height();
    const qsizetype lineStep = horizontal ? stride : 1;
    const qsizetype step = horizontal ? 1 : stride;
    const int window = 2 * radius + 1;
    // A copy of the line, since the pass overwrites pixels that later windows still have to
    // subtract.
    std::vector<uchar> source(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        uchar* const first = bits + line * lineStep;
        for (int i = 0; i < length; ++i)
            source[static_cast<std::size_t>(i)] = first[i * step];
        // Running sum over the pixels from i - radius to i + radius. Pixels beyond the edge count
        // as 0 while the divisor stays the full window, so values fade towards the edge.
        int sum = 0;
        for (int i = 0; i <= radius && i < length; ++i)
            sum += source[static_cast<std::size_t>(i)];
        for (int i = 0; i < length; ++i) {
            first[i * step] = static_cast<uchar>(sum / window);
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
    // Three boxes of width w have together the variance (w * w - 1) / 4, hence w = sqrt(4 * sigma
    // * sigma + 1), and the radius is half of w - 1. A sigma of 2.81 gives a w of about 5.7 and a
    // radius of 2.
    const auto radius =
        std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(alpha, radius, true);
        boxBlurPass(alpha, radius, false);
    }
}

// The coverage mask grown by `radius` pixels in every direction, as a round pen would: each
// neighbour within reach lends its coverage, weighted by how much of the pixel the grown edge
// covers at that distance.
QImage grown(const QImage& mask, qreal radius) {
    struct Reach {
        int dx;
        int dy;
        int weight; // of 256
    };
    std::vector<Reach> reaches;
    const int span = static_cast<int>(std::ceil(radius + 1));
    for (int dy = -span; dy <= span; ++dy)
        for (int dx = -span; dx <= span; ++dx) {
            // With a radius of 1, direct neighbours weigh 256, diagonal ones 150 and pixels two
            // away nothing, so the edge ends softly. The pixel itself weighs 256, so the result
            // covers the glyph too and is not just a ring.
            const qreal covered = std::clamp(radius + 1 - std::hypot(dx, dy), 0.0, 1.0);
            if (covered > 0)
                reaches.push_back({dx, dy, static_cast<int>(std::lround(covered * 256))});
        }
    const int width = mask.width();
    const int height = mask.height();
    const uchar* const source = mask.constBits();
    const qsizetype sourceStride = mask.bytesPerLine();
    QImage result(mask.size(), QImage::Format_Alpha8);
    uchar* const target = result.bits();
    const qsizetype targetStride = result.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        uchar* out = target + y * targetStride;
        for (int x = 0; x < width; ++x) {
            int best = 0;
            for (const Reach& reach : reaches) {
                const int sx = x + reach.dx;
                const int sy = y + reach.dy;
                if (sx >= 0 && sy >= 0 && sx < width && sy < height)
                    best = std::max(best, source[sy * sourceStride + sx] * reach.weight);
            }
            // The largest value is 255 * 256 >> 8 = 255, so it fits the byte.
            out[x] = static_cast<uchar>(best >> 8);
        }
    }
    return result;
}

// `top` (premultiplied) laid over `under` with the top's coverage `alpha` (0-255).
inline int over(int top, int alpha, int under) {
    return (top * alpha + under * (255 - alpha) + 127) / 255;
}

} // namespace

OutlinedCaptionPainter::OutlinedCaptionPainter(const QString& text, const QFont& font,
                                               qreal width) {
    if (text.isEmpty())
        return;
    QString laidOut = text;
    // QTextLayout does not break lines at a newline character, but does at a line separator.
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Leaves room for the outline above the first line.
    qreal y = outlineWidth;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // Below the last line come the outline, the shadow's offset and three deviations of blur: 2 +
    // 4 + 8.4, about 14.4 units.
    _height = y + outlineWidth + shadowOffsetY + 3 * blurSigma(shadowBlurRadius);
    _runs = layout.glyphRuns();
    for (const QGlyphRun& run : std::as_const(_runs))
        _inkBounds |= run.boundingRect();
}

void OutlinedCaptionPainter::paint(QPainter& painter, const QColor& fill,
                                   qreal devicePixelRatio) const {
    if (_runs.isEmpty() || _inkBounds.isEmpty())
        return;
    const qreal margin = outlineWidth + 3 * blurSigma(shadowBlurRadius);
    // Room for the outline and blur on every side, with the shadow's offset added below; a smaller
    // area would cut the shadow off at the image's border.
    const QRectF area = _inkBounds.adjusted(-margin, -margin, margin, margin + shadowOffsetY);
    const QSize pixels(static_cast<int>(std::ceil(area.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(area.height() * devicePixelRatio)));

    QImage glyphs(pixels, QImage::Format_Alpha8);
    glyphs.fill(0);
    {
        // The inner block ends this painter before the mask's bytes are read. The scale is set
        // before the translation, so a point p lands at (p - topLeft) * ratio.
        QPainter glyphPainter(&glyphs);
        glyphPainter.setRenderHint(QPainter::Antialiasing);
        glyphPainter.scale(devicePixelRatio, devicePixelRatio);
        glyphPainter.translate(-area.topLeft());
        glyphPainter.setPen(Qt::black);
        for (const QGlyphRun& run : _runs)
            glyphPainter.drawGlyphRun(QPointF(0, 0), run);
    }
    const QImage outline = grown(glyphs, outlineWidth / 2 * devicePixelRatio);
    // Shares its data with `glyphs` until the blur asks for writable bits and detaches, so
    // `glyphs` keeps the sharp mask for the fill.
    QImage shadow = glyphs;
    gaussianBlur(shadow, blurSigma(shadowBlurRadius) * devicePixelRatio);
    const int shadowShift = static_cast<int>(std::lround(shadowOffsetY * devicePixelRatio));

    const QRgb fillRgb = fill.rgba();
    const int fillAlpha = qAlpha(fillRgb);
    const int outlineRed = outlineColour.red();
    const int outlineGreen = outlineColour.green();
    const int outlineBlue = outlineColour.blue();
    QImage caption(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* glyphLine = glyphs.constScanLine(y);
        const uchar* outlineLine = outline.constScanLine(y);
        // The shadow moves down by reading from a row further up; the first rows have no such row
        // and get no shadow.
        const uchar* shadowLine =
            y >= shadowShift ? shadow.constScanLine(y - shadowShift) : nullptr;
        auto* out = reinterpret_cast<QRgb*>(caption.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int shadowCoverage = shadowLine ? shadowLine[x] * shadowAlpha / 255 : 0;
            const int outlineCoverage = outlineLine[x];
            const int fillCoverage = glyphLine[x] * fillAlpha / 255;
            // Black shadow, then the outline over it, then the fill over both.
            int alpha = over(255, outlineCoverage, shadowCoverage);
            // The shadow is black, so it adds to alpha only and the colours start from 0. With an
            // outline coverage of 128 over a shadow of 51, alpha becomes 153 and red 10.
            int red = over(outlineRed, outlineCoverage, 0);
            int green = over(outlineGreen, outlineCoverage, 0);
            int blue = over(outlineBlue, outlineCoverage, 0);
            alpha = over(255, fillCoverage, alpha);
            red = over(qRed(fillRgb), fillCoverage, red);
            green = over(qGreen(fillRgb), fillCoverage, green);
            blue = over(qBlue(fillRgb), fillCoverage, blue);
            out[x] = qRgba(red, green, blue, alpha);
        }
    }
    // Makes drawImage show the device pixels at their logical size, so the glyphs land where the
    // layout put them.
    caption.setDevicePixelRatio(devicePixelRatio);
    painter.drawImage(area.topLeft(), caption);
}
