#include "CommandLinePaths.h"

#include <QDir>
#include <QUrl>

namespace CommandLinePaths {

QStringList fromArguments(const QStringList& arguments, const QString& workingFolder) {
    QStringList paths;
    const QDir folder(workingFolder);
    for (const QString& argument : arguments.mid(1)) {
        if (argument.isEmpty())
            continue;
        const QUrl url(argument, QUrl::StrictMode);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        // A file URL may name a relative path too ("file:clip.mp4"), and the running window that
        // may take the paths over has a working folder of its own.
        paths.append(url.isLocalFile() && QDir::isAbsolutePath(path)
                         ? path
                         : QDir::cleanPath(folder.absoluteFilePath(path)));
    }
    return paths;
}

} // namespace CommandLinePaths
