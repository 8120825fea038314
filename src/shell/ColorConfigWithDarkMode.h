#pragma once

#include <QColor>
#include <QString>

// One colour of the palette, in its light and dark variants.
struct ThemedColor {
    QRgb light;
    QRgb dark;

    QColor in(bool isDark) const { return QColor::fromRgba(isDark ? dark : light); }
};

// The program's palette: every screen colour, each defined here once in a light and a dark
// variant. Views read it through Theme's palettes (Palette), never by key.
class ColorConfigWithDarkMode {
public:
    // The keyed palette, also reachable by its keys through getColor.
    static constexpr ThemedColor appThemeColor{0xFFFFFFFF, 0xFF000000};
    static constexpr ThemedColor primaryColor{0xFF03A9F4, 0xFF03A9F4};
    static constexpr ThemedColor bgColor{0xFFF9F9F9, 0xFF111111};
    static constexpr ThemedColor bgColor2{0xFFFFFFFF, 0xFF191919};
    static constexpr ThemedColor fieldsBgColor2{0xFFFFFFFF, 0xFF202020};
    static constexpr ThemedColor secondaryBgColor{0xFF9E9E9E, 0xFF9E9E9E};
    static constexpr ThemedColor borderColorLevel1{0xFFDDDDDD, 0xFF262626};
    static constexpr ThemedColor borderColorLevel2{0xFFD8D8D8, 0xFFD8D8D8};
    static constexpr ThemedColor filledItemBackground{0xFFF2F2F2, 0xFF202020};
    static constexpr ThemedColor greyIconColor{0xFF666666, 0xFF999999};
    static constexpr ThemedColor greyTextColor{0xFF999999, 0xFF999999};
    static constexpr ThemedColor titleTextColor{0xFF222222, 0xFFEEEEEE};
    static constexpr ThemedColor greyButtonColor{0xFFE5E5E5, 0xFF444444};
    static constexpr ThemedColor extraDarkColor{0xFFEEEEEE, 0xFF111111};
    static constexpr ThemedColor darkColor{0xFFCCCCCC, 0xFF191919};
    static constexpr ThemedColor grayColor{0xFFAAAAAA, 0xFF252525};
    static constexpr ThemedColor lessGrayColor{0xFFBBBBBB, 0xFF383838};
    static constexpr ThemedColor snackBarBgColor{0xFFEEEEEE, 0xFF333333};
    static constexpr ThemedColor snackBarTextColor{0xFF000000, 0xFFFFFFFF};
    static constexpr ThemedColor searchPlaceholderColor{0xFF999999, 0xFF999999};

    // Colours of single purposes, not reachable by key.
    // Selection, progress and the player's active controls.
    static constexpr ThemedColor highlightColor{0xFF2196F3, 0xFF2196F3};
    // Text and icons on accent and red buttons.
    static constexpr ThemedColor onAccentColor{0xFFFFFFFF, 0xFFFFFFFF};
    // A field's error outline and text.
    static constexpr ThemedColor errorColor{0xFFD32F2F, 0xFFD32F2F};
    // A red button.
    static constexpr ThemedColor dangerColor{0xFFE53935, 0xFFE53935};
    // A red button held down.
    static constexpr ThemedColor dangerDownColor{0xFFB71C1C, 0xFFB71C1C};
    // The text of a dialog button that throws work away.
    static constexpr ThemedColor destructiveTextColor{0xFFFF3B30, 0xFFFF3B30};
    // The text of a dialog's cancel button.
    static constexpr ThemedColor cancelTextColor{0xFF8E8E93, 0xFF8E8E93};
    // A finished caption run.
    static constexpr ThemedColor successColor{0xFF4CAF50, 0xFF4CAF50};
    // The unfilled part of a progress bar.
    static constexpr ThemedColor progressTrackColor{0xFF424242, 0xFF424242};
    // Key names in the list of player keys.
    static constexpr ThemedColor keyNameColor{0xFF90CAF9, 0xFF90CAF9};
    // The snack bar's card.
    static constexpr ThemedColor toastColor{0xDD333333, 0xDD333333};
    // The dim behind a bottom sheet.
    static constexpr ThemedColor sheetBarrierColor{0x8A000000, 0x8A000000};
    // The lighter dim behind the language sheet.
    static constexpr ThemedColor dialogBarrierColor{0x80000000, 0x80000000};
    // A disabled button (follows the frame's theme).
    static constexpr ThemedColor disabledButtonColor{0xFF999999, 0xFF757575};
    // The toolkit's window.
    static constexpr ThemedColor frameWindowColor{0xFFFAFAFA, 0xFF121212};
    // The toolkit's text.
    static constexpr ThemedColor frameTextColor{0xFF1C1B1F, 0xFFE6E1E5};
    // The toolkit's input fields.
    static constexpr ThemedColor frameFieldColor{0xFFFFFFFF, 0xFF1E1E1E};
    // The toolkit's buttons.
    static constexpr ThemedColor frameButtonColor{0xFFE0E0E0, 0xFF2C2C2C};
    // The toolkit's mid tone.
    static constexpr ThemedColor frameMidColor{0xFFBDBDBD, 0xFF616161};
    // The toolkit's shade and placeholder text.
    static constexpr ThemedColor frameShadeColor{0xFF757575, 0xFF9E9E9E};

    // The colour of a key of the keyed palette ("bgColor"). A key outside it gives white (light)
    // or black (dark). Keys are case-sensitive.
    static QColor getColor(const QString& key, bool isDark);
};
