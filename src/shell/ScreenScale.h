#pragma once

#include <QJSValue>
#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Scaled sizes: screens are laid out for a design size chosen by the window width, and N w,
// N h and N sp stretch with the window. Font sizes (sp) follow the width factor, unbounded.
//
// In QML (one instance per engine; the main window keeps windowWidth and windowHeight up to
// date): ScreenScale.w(20), h(20), sp(14), and the window classes wide, large, maxWidth and
// headingFontSize. Bindings that use them follow every resize.
class ScreenScale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)
    Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY changed)
    Q_PROPERTY(QSizeF designSize READ designSize NOTIFY changed)
    Q_PROPERTY(qreal unitW READ unitW NOTIFY changed)
    Q_PROPERTY(qreal unitH READ unitH NOTIFY changed)
    Q_PROPERTY(bool wide READ wide NOTIFY changed)
    Q_PROPERTY(bool large READ large NOTIFY changed)
    Q_PROPERTY(qreal maxWidth READ maxWidth NOTIFY changed)
    Q_PROPERTY(qreal headingFontSize READ headingFontSize NOTIFY changed)
    Q_PROPERTY(QJSValue w READ wFunction CONSTANT)
    Q_PROPERTY(QJSValue h READ hFunction CONSTANT)
    Q_PROPERTY(QJSValue sp READ spFunction CONSTANT)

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
    qreal sp(qreal n) const { return n * unitW(); }

    bool wide() const;
    bool large() const;
    qreal maxWidth() const;
    qreal headingFontSize() const;

    QJSValue wFunction() const { return _w; }
    QJSValue hFunction() const { return _h; }
    QJSValue spFunction() const { return _sp; }

signals:
    void changed();

private:
    qreal _windowWidth;
    qreal _windowHeight;
    QJSValue _w;
    QJSValue _h;
    QJSValue _sp;
};
