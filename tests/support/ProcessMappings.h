#pragma once

#include <QByteArray>

// Whether a shared library whose file name contains `fileName` ("/libmpv.so") is mapped into
// this process. Reads /proc/self/maps: Linux only.
bool libraryMapped(const QByteArray& fileName);
