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
        paths.append(url.isLocalFile() ? url.toLocalFile()
                                       : QDir::cleanPath(folder.absoluteFilePath(argument)));
    }
    return paths;
}

} // namespace CommandLinePaths
