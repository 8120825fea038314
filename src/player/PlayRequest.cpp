/*
 * Packs a play request into a property map and reads it back, with both directions sharing one
 * key.
 */
#include "PlayRequest.h"

namespace {
const QString requestProperty = QStringLiteral("request");
}

QVariant PlayRequest::contentIdValue() const {
    return contentId ? QVariant(*contentId) : QVariant();
}

QVariantMap PlayRequest::screenProperties() const {
    return {{requestProperty, QVariant::fromValue(*this)}};
}

PlayRequest PlayRequest::fromScreenProperties(const QVariantMap& properties) {
    return properties.value(requestProperty).value<PlayRequest>();
}
