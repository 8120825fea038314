#include "TextureAtlasSize.h"

#include <QByteArray>
#include <QtGlobal>

namespace TextureAtlasSize {

void applyDefault() {
    if (qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") ||
        qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT"))
        return;
    qputenv("QSG_ATLAS_WIDTH", QByteArrayLiteral("512"));
    qputenv("QSG_ATLAS_HEIGHT", QByteArrayLiteral("512"));
}

} // namespace TextureAtlasSize
