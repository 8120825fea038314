pragma Singleton
import QtQuick
import Velo

// Palette colours for the current theme: Theme.color("bgColor"). Bindings that call color()
// follow theme changes because the function reads isDark.
QtObject {
    readonly property bool isDark: ThemeCubit.isDark
    readonly property color accent: "#03A9F4"

    function color(key) {
        return StyleRules.color(key, isDark)
    }
}
