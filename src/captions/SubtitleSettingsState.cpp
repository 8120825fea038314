/*
 * Supplies the preset colours and maps a colour to its button, and announces a size class change
 * once for all the font sizes.
 */
#include "SubtitleSettingsState.h"

#include <algorithm>

void SubtitleSettingsState::setIsTablet(bool isTablet) {
    if (isTablet == _isTablet)
        return;
    _isTablet = isTablet;
    emit sizesChanged();
}

QList<QRgb> SubtitleSettingsState::presets() {
    return {0xFFFFFFFF, 0xFFFFEB3B, 0xFF2196F3, 0xFFE91E63};
}

QVariantList SubtitleSettingsState::presetColors() const {
    QVariantList colors;
    for (const QRgb preset : presets())
        colors.append(QColor::fromRgba(preset));
    return colors;
}

// Alpha counts in the comparison: half-transparent white matches no preset and gives 4, the custom
// button.
int SubtitleSettingsState::colorButtonFor(const QColor& color) const {
    const QList<QRgb> colors = presets();
    const auto found = std::find(colors.begin(), colors.end(), color.rgba());
    return static_cast<int>(found - colors.begin());
}
