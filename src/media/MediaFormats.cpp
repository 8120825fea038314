/*
 * Keeps the accepted extensions in two lists, each built once on first use, and derives the dialog
 * filter from both, so an extension added to either list shows up there too.
 */
#include "MediaFormats.h"

namespace MediaFormats {

const QStringList& videoExtensions() {
    static const QStringList extensions{
        QStringLiteral(".mp4"),  QStringLiteral(".mkv"),  QStringLiteral(".avi"),
        QStringLiteral(".webm"), QStringLiteral(".mov"),  QStringLiteral(".m4v"),
        QStringLiteral(".ts"),   QStringLiteral(".m2ts"), QStringLiteral(".wmv"),
        QStringLiteral(".flv"),  QStringLiteral(".3gp")};
    return extensions;
}

const QStringList& audioExtensions() {
    static const QStringList extensions{QStringLiteral(".mp3"), QStringLiteral(".wav"),
                                        QStringLiteral(".aac"), QStringLiteral(".flac"),
                                        QStringLiteral(".ogg"), QStringLiteral(".m4a")};
    return extensions;
}

QStringList nameFilters() {
    QStringList patterns;
    // Adding the lists makes a new one, videos first, and leaves the shared lists unchanged.
    for (const QString& extension : videoExtensions() + audioExtensions())
        patterns << QLatin1Char('*') + extension;
    // A single entry holds all patterns, separated by blanks as Qt's file dialogs expect.
    return {QStringLiteral("Media (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
}

} // namespace MediaFormats
