/*
 * Checks a link by plain substring search, so the marker may stand anywhere in the text.
 */
#include "ValidationRules.h"

#include "YoutubeLink.h"

QString ValidationRules::link(const QString& text) {
    if (text.isEmpty() || text.contains(YoutubeLink::watchMarker()) ||
        text.contains(YoutubeLink::shortLinkPrefix()))
        return QString();
    return QStringLiteral("Please enter a valid link");
}
