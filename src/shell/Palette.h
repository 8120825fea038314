#pragma once

#include "ColorConfigWithDarkMode.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The palette as views read it ("Theme.palette.bgColor"): every colour of ColorConfigWithDarkMode
// as a typed property, in the variant its rule picks. The colours notify together when that
// variant changes.
class Palette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read from Theme")
    Q_PROPERTY(QColor appThemeColor READ appThemeColor NOTIFY changed)
    Q_PROPERTY(QColor primaryColor READ primaryColor NOTIFY changed)
    Q_PROPERTY(QColor bgColor READ bgColor NOTIFY changed)
    Q_PROPERTY(QColor bgColor2 READ bgColor2 NOTIFY changed)
    Q_PROPERTY(QColor fieldsBgColor2 READ fieldsBgColor2 NOTIFY changed)
    Q_PROPERTY(QColor secondaryBgColor READ secondaryBgColor NOTIFY changed)
    Q_PROPERTY(QColor borderColorLevel1 READ borderColorLevel1 NOTIFY changed)
    Q_PROPERTY(QColor borderColorLevel2 READ borderColorLevel2 NOTIFY changed)
    Q_PROPERTY(QColor filledItemBackground READ filledItemBackground NOTIFY changed)
    Q_PROPERTY(QColor greyIconColor READ greyIconColor NOTIFY changed)
    Q_PROPERTY(QColor greyTextColor READ greyTextColor NOTIFY changed)
    Q_PROPERTY(QColor titleTextColor READ titleTextColor NOTIFY changed)
    Q_PROPERTY(QColor greyButtonColor READ greyButtonColor NOTIFY changed)
    Q_PROPERTY(QColor extraDarkColor READ extraDarkColor NOTIFY changed)
    Q_PROPERTY(QColor darkColor READ darkColor NOTIFY changed)
    Q_PROPERTY(QColor grayColor READ grayColor NOTIFY changed)
    Q_PROPERTY(QColor lessGrayColor READ lessGrayColor NOTIFY changed)
    Q_PROPERTY(QColor snackBarBgColor READ snackBarBgColor NOTIFY changed)
    Q_PROPERTY(QColor snackBarTextColor READ snackBarTextColor NOTIFY changed)
    Q_PROPERTY(QColor searchPlaceholderColor READ searchPlaceholderColor NOTIFY changed)
    Q_PROPERTY(QColor highlightColor READ highlightColor NOTIFY changed)
    Q_PROPERTY(QColor onAccentColor READ onAccentColor NOTIFY changed)
    Q_PROPERTY(QColor errorColor READ errorColor NOTIFY changed)
    Q_PROPERTY(QColor dangerColor READ dangerColor NOTIFY changed)
    Q_PROPERTY(QColor dangerDownColor READ dangerDownColor NOTIFY changed)
    Q_PROPERTY(QColor destructiveTextColor READ destructiveTextColor NOTIFY changed)
    Q_PROPERTY(QColor cancelTextColor READ cancelTextColor NOTIFY changed)
    Q_PROPERTY(QColor successColor READ successColor NOTIFY changed)
    Q_PROPERTY(QColor progressTrackColor READ progressTrackColor NOTIFY changed)
    Q_PROPERTY(QColor keyNameColor READ keyNameColor NOTIFY changed)
    Q_PROPERTY(QColor toastColor READ toastColor NOTIFY changed)
    Q_PROPERTY(QColor sheetBarrierColor READ sheetBarrierColor NOTIFY changed)
    Q_PROPERTY(QColor dialogBarrierColor READ dialogBarrierColor NOTIFY changed)
    Q_PROPERTY(QColor disabledButtonColor READ disabledButtonColor NOTIFY changed)
    Q_PROPERTY(QColor frameWindowColor READ frameWindowColor NOTIFY changed)
    Q_PROPERTY(QColor frameTextColor READ frameTextColor NOTIFY changed)
    Q_PROPERTY(QColor frameFieldColor READ frameFieldColor NOTIFY changed)
    Q_PROPERTY(QColor frameButtonColor READ frameButtonColor NOTIFY changed)
    Q_PROPERTY(QColor frameMidColor READ frameMidColor NOTIFY changed)
    Q_PROPERTY(QColor frameShadeColor READ frameShadeColor NOTIFY changed)

public:
    enum class Variant {
        FollowsTheme, // dark exactly when the theme store's state is dark
        FollowsFrame, // dark when the toolkit's base theme is (the system's, when automatic)
        Light,
        Dark,
    };

    explicit Palette(Variant variant, QObject* parent = nullptr);

    bool isDark() const;

    QColor appThemeColor() const { return ColorConfigWithDarkMode::appThemeColor.in(isDark()); }
    QColor primaryColor() const { return ColorConfigWithDarkMode::primaryColor.in(isDark()); }
    QColor bgColor() const { return ColorConfigWithDarkMode::bgColor.in(isDark()); }
    QColor bgColor2() const { return ColorConfigWithDarkMode::bgColor2.in(isDark()); }
    QColor fieldsBgColor2() const { return ColorConfigWithDarkMode::fieldsBgColor2.in(isDark()); }
    QColor secondaryBgColor() const {
        return ColorConfigWithDarkMode::secondaryBgColor.in(isDark());
    }
    QColor borderColorLevel1() const {
        return ColorConfigWithDarkMode::borderColorLevel1.in(isDark());
    }
    QColor borderColorLevel2() const {
        return ColorConfigWithDarkMode::borderColorLevel2.in(isDark());
    }
    QColor filledItemBackground() const {
        return ColorConfigWithDarkMode::filledItemBackground.in(isDark());
    }
    QColor greyIconColor() const { return ColorConfigWithDarkMode::greyIconColor.in(isDark()); }
    QColor greyTextColor() const { return ColorConfigWithDarkMode::greyTextColor.in(isDark()); }
    QColor titleTextColor() const { return ColorConfigWithDarkMode::titleTextColor.in(isDark()); }
    QColor greyButtonColor() const { return ColorConfigWithDarkMode::greyButtonColor.in(isDark()); }
    QColor extraDarkColor() const { return ColorConfigWithDarkMode::extraDarkColor.in(isDark()); }
    QColor darkColor() const { return ColorConfigWithDarkMode::darkColor.in(isDark()); }
    QColor grayColor() const { return ColorConfigWithDarkMode::grayColor.in(isDark()); }
    QColor lessGrayColor() const { return ColorConfigWithDarkMode::lessGrayColor.in(isDark()); }
    QColor snackBarBgColor() const { return ColorConfigWithDarkMode::snackBarBgColor.in(isDark()); }
    QColor snackBarTextColor() const {
        return ColorConfigWithDarkMode::snackBarTextColor.in(isDark());
    }
    QColor searchPlaceholderColor() const {
        return ColorConfigWithDarkMode::searchPlaceholderColor.in(isDark());
    }
    QColor highlightColor() const { return ColorConfigWithDarkMode::highlightColor.in(isDark()); }
    QColor onAccentColor() const { return ColorConfigWithDarkMode::onAccentColor.in(isDark()); }
    QColor errorColor() const { return ColorConfigWithDarkMode::errorColor.in(isDark()); }
    QColor dangerColor() const { return ColorConfigWithDarkMode::dangerColor.in(isDark()); }
    QColor dangerDownColor() const { return ColorConfigWithDarkMode::dangerDownColor.in(isDark()); }
    QColor destructiveTextColor() const {
        return ColorConfigWithDarkMode::destructiveTextColor.in(isDark());
    }
    QColor cancelTextColor() const { return ColorConfigWithDarkMode::cancelTextColor.in(isDark()); }
    QColor successColor() const { return ColorConfigWithDarkMode::successColor.in(isDark()); }
    QColor progressTrackColor() const {
        return ColorConfigWithDarkMode::progressTrackColor.in(isDark());
    }
    QColor keyNameColor() const { return ColorConfigWithDarkMode::keyNameColor.in(isDark()); }
    QColor toastColor() const { return ColorConfigWithDarkMode::toastColor.in(isDark()); }
    QColor sheetBarrierColor() const {
        return ColorConfigWithDarkMode::sheetBarrierColor.in(isDark());
    }
    QColor dialogBarrierColor() const {
        return ColorConfigWithDarkMode::dialogBarrierColor.in(isDark());
    }
    QColor disabledButtonColor() const {
        return ColorConfigWithDarkMode::disabledButtonColor.in(isDark());
    }
    QColor frameWindowColor() const {
        return ColorConfigWithDarkMode::frameWindowColor.in(isDark());
    }
    QColor frameTextColor() const { return ColorConfigWithDarkMode::frameTextColor.in(isDark()); }
    QColor frameFieldColor() const { return ColorConfigWithDarkMode::frameFieldColor.in(isDark()); }
    QColor frameButtonColor() const {
        return ColorConfigWithDarkMode::frameButtonColor.in(isDark());
    }
    QColor frameMidColor() const { return ColorConfigWithDarkMode::frameMidColor.in(isDark()); }
    QColor frameShadeColor() const { return ColorConfigWithDarkMode::frameShadeColor.in(isDark()); }

signals:
    void changed();

private:
    Variant _variant;
};
