#pragma once

#include <QString>
#include <QStringList>

// The files of a command line, as the import takes them.
namespace CommandLinePaths {

// `arguments` starts with the program; the rest are paths, absolute or relative to
// `workingFolder`, or file URLs. Empty arguments are passed over.
QStringList fromArguments(const QStringList& arguments, const QString& workingFolder);

} // namespace CommandLinePaths
