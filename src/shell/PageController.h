#pragma once

#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// The position of a page view, in pages (1.5 = halfway between the second and third page).
// Pages fill the whole viewport; the view only reads the position, so nothing but
// animateToPage moves it.
class PageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TabsCubit")
    Q_PROPERTY(qreal page READ page NOTIFY pageChanged)

public:
    explicit PageController(int initialPage, QObject* parent = nullptr);

    qreal page() const { return _page; }
    bool isAnimating() const;
    // Slides from the current position to `page` with an ease-in curve (slow start, fast end).
    void animateToPage(int page, int durationMs);

signals:
    void pageChanged();

private:
    void setPage(qreal page);

    qreal _page;
    QVariantAnimation _animation;
};
