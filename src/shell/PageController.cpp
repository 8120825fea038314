#include "PageController.h"

#include <QEasingCurve>
#include <QPointF>

PageController::PageController(int initialPage, QObject* parent)
    : QObject(parent), _page(initialPage) {
    QEasingCurve easeIn(QEasingCurve::BezierSpline);
    easeIn.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
    _animation.setEasingCurve(easeIn);
    connect(&_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPage(value.toReal()); });
}

bool PageController::isAnimating() const {
    return _animation.state() == QAbstractAnimation::Running;
}

void PageController::animateToPage(int page, int durationMs) {
    _animation.stop();
    if (qFuzzyCompare(_page + 1, page + 1.0))
        return;
    _animation.setStartValue(_page);
    _animation.setEndValue(static_cast<qreal>(page));
    _animation.setDuration(durationMs);
    _animation.start();
}

void PageController::setPage(qreal page) {
    if (qFuzzyCompare(_page + 1, page + 1))
        return;
    _page = page;
    emit pageChanged();
}
