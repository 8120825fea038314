#pragma once

#include <QByteArray>
#include <QString>

// Whether a shared library whose file name contains `fileName` ("/libmpv.so") is mapped into
// this process. Reads /proc/self/maps: Linux only.
bool libraryMapped(const QByteArray& fileName);

// Whether this process holds `path` open (a descriptor in /proc/self/fd names it): Linux only.
bool fileOpenHere(const QString& path);
