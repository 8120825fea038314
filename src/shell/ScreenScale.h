#pragma once

#include <QJSValue>
#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Scaled sizes: screens are laid out for a design size chosen by the window width, and N w and
// N h stretch with the window. Font sizes stay legible instead: N sp is N pixels up to the large
// design width and grows with the window beyond it, never below 12 pixels, so no text shrinks
// when the window grows (the design-size factor fell to 0.75 just past each breakpoint).
//
// In QML (one instance per engine; the main window keeps windowWidth and windowHeight up to
// date): ScreenScale.w(20), h(20), sp(14), textSize(narrow, wide) for a text whose size depends
// on the window class, and the window classes wide, large, maxWidth and headingFontSize.
// Bindings that use them follow every resize.
class ScreenScale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)
    Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY changed)
    Q_PROPERTY(QSizeF designSize READ designSize NOTIFY changed)
    Q_PROPERTY(qreal unitW READ unitW NOTIFY changed)
    Q_PROPERTY(qreal unitH READ unitH NOTIFY changed)
    Q_PROPERTY(qreal fontUnit READ fontUnit NOTIFY changed)
    Q_PROPERTY(bool wide READ wide NOTIFY changed)
    Q_PROPERTY(bool large READ large NOTIFY changed)
    Q_PROPERTY(qreal maxWidth READ maxWidth NOTIFY changed)
    Q_PROPERTY(qreal headingFontSize READ headingFontSize NOTIFY changed)
    Q_PROPERTY(QJSValue w READ wFunction CONSTANT)
    Q_PROPERTY(QJSValue h READ hFunction CONSTANT)
    Q_PROPERTY(QJSValue sp READ spFunction CONSTANT)
    Q_PROPERTY(QJSValue textSize READ textSizeFunction CONSTANT)

public:
    ScreenScale(qreal windowWidth, qreal windowHeight, QObject* parent = nullptr);

    static ScreenScale* create(QQmlEngine* engine, QJSEngine*);

    // 1440 x 900 above 1200 logical pixels, 800 x 1200 above 600, else 360 x 800.
    static QSizeF designSizeFor(qreal windowWidth);

    qreal windowWidth() const { return _windowWidth; }
    qreal windowHeight() const { return _windowHeight; }
    void setWindowWidth(qreal width);
    void setWindowHeight(qreal height);

    QSizeF designSize() const { return designSizeFor(_windowWidth); }
    qreal unitW() const { return _windowWidth / designSize().width(); }
    qreal unitH() const { return _windowHeight / designSize().height(); }
    qreal w(qreal n) const { return n * unitW(); }
    qreal h(qreal n) const { return n * unitH(); }
    // 1 up to the large design width (1440), then the window width over it.
    qreal fontUnit() const;
    qreal sp(qreal n) const;
    // A narrow window never takes a larger size than a wide one: crossing 600 never shrinks text.
    qreal textSize(qreal narrow, qreal wide) const;

    static constexpr qreal minimumTextSize = 12;
    static constexpr qreal largeDesignWidth = 1440;

    bool wide() const;
    bool large() const;
    qreal maxWidth() const;
    qreal headingFontSize() const;

    QJSValue wFunction() const { return _w; }
    QJSValue hFunction() const { return _h; }
    QJSValue spFunction() const { return _sp; }
    QJSValue textSizeFunction() const { return _textSize; }

signals:
    void changed();

private:
    qreal _windowWidth;
    qreal _windowHeight;
    QJSValue _w;
    QJSValue _h;
    QJSValue _sp;
    QJSValue _textSize;
};
