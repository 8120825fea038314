#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The subtitle appearance choices: three sizes that depend on the window's size class, four
// preset colours, and which colour button stands for a given colour.
class SubtitleSettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The shorter window side is at least 600.
    Q_PROPERTY(bool isTablet READ isTablet WRITE setIsTablet NOTIFY sizesChanged)
    Q_PROPERTY(qreal smallFontSize READ smallFontSize NOTIFY sizesChanged)
    Q_PROPERTY(qreal mediumFontSize READ mediumFontSize NOTIFY sizesChanged)
    Q_PROPERTY(qreal largeFontSize READ largeFontSize NOTIFY sizesChanged)
    // White, yellow, blue and pink, in the order of their buttons.
    Q_PROPERTY(QVariantList presetColors READ presetColors CONSTANT)
    // Where the colour picker starts every time it opens.
    Q_PROPERTY(QColor pickerStartColor READ pickerStartColor CONSTANT)

public:
    using QObject::QObject;

    bool isTablet() const { return _isTablet; }
    void setIsTablet(bool isTablet);
    qreal smallFontSize() const { return _isTablet ? 22 : 18; }
    qreal mediumFontSize() const { return _isTablet ? 33 : 21; }
    qreal largeFontSize() const { return _isTablet ? 44 : 24; }
    QVariantList presetColors() const;
    static QList<QRgb> presets();
    static QColor pickerStartColor() { return QColor::fromRgba(0xFF03A9F4); }

    // The index of the preset with the colour's ARGB value, or the custom button's index (the
    // number of presets) when none has it.
    Q_INVOKABLE int colorButtonFor(const QColor& color) const;

signals:
    void sizesChanged();

private:
    bool _isTablet = false;
};
