/*
 * Reduces a foreign name to one usable file name in a fixed order: cut to the last component,
 * replace refused characters, trim the end, then check for an empty or a device name. The last
 * checks rely on the trimming: "con." becomes "con" and is only then recognised.
 */
#include "LocalFileName.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace {

bool isRefused(QChar character) {
    static const QString refused = QStringLiteral("<>:\"|?*");
    return character.unicode() < 0x20 || refused.contains(character);
}

// Windows opens a device instead of a file for these names, whatever the extension and case.
bool isDeviceName(const QString& component) {
    static const QStringList devices{
        QStringLiteral("con"),  QStringLiteral("prn"),  QStringLiteral("aux"),
        QStringLiteral("nul"),  QStringLiteral("com1"), QStringLiteral("com2"),
        QStringLiteral("com3"), QStringLiteral("com4"), QStringLiteral("com5"),
        QStringLiteral("com6"), QStringLiteral("com7"), QStringLiteral("com8"),
        QStringLiteral("com9"), QStringLiteral("lpt1"), QStringLiteral("lpt2"),
        QStringLiteral("lpt3"), QStringLiteral("lpt4"), QStringLiteral("lpt5"),
        QStringLiteral("lpt6"), QStringLiteral("lpt7"), QStringLiteral("lpt8"),
        QStringLiteral("lpt9")};
    // Only the part before the first dot counts, without blanks around it, so "Con .tar.mp4" is
    // tested as "con".
    const QString stem = component.section(QLatin1Char('.'), 0, 0).trimmed().toLower();
    return devices.contains(stem);
}

} // namespace

namespace LocalFileName {

QString from(const QString& name, const QString& fallback) {
    // Without a separator both searches give -1, and the cut below then starts at 0 and keeps the
    // whole name.
    const qsizetype lastSeparator =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    QString component = name.mid(lastSeparator + 1);
    for (QChar& character : component) {
        if (isRefused(character))
            character = QLatin1Char('_');
    }
    while (component.endsWith(QLatin1Char('.')) || component.endsWith(QLatin1Char(' ')))
        component.chop(1);
    // A name such as ".." has lost all its characters by now. The fallback is returned unchecked,
    // so callers must pass a usable name.
    if (component.isEmpty())
        return fallback;
    if (isDeviceName(component))
        return QLatin1Char('_') + component;
    return component;
}

QString fromUrl(const QString& url, const QString& fallback) {
    // Decoding comes before the cut, so an encoded slash separates too: "a%2Fb.mp4" gives "b.mp4".
    const QString path = QUrl(url).path(QUrl::FullyDecoded);
    return from(path, fallback);
}

} // namespace LocalFileName
