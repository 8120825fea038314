#include "SanitizeFileName.h"

namespace {

bool isKept(QChar unit) {
    const char16_t code = unit.unicode();
    return (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') ||
           (code >= u'0' && code <= u'9') || code == u' ' || code == u'_' || code == u'-' ||
           code == u'.';
}

} // namespace

QString sanitizeFileName(const QString& name) {
    QString sanitized = name;
    for (QChar& unit : sanitized) {
        if (!isKept(unit))
            unit = u'_';
    }
    return sanitized;
}
