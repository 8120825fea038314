#pragma once

#include <QString>

// Comparing files byte by byte, so an import can reuse a file it brought in before. Blocking.
namespace FileContents {

// True when both files exist and hold the same bytes. Throws AppError when `first` cannot be
// read; a `second` that cannot be read is not the same.
bool same(const QString& first, const QString& second);

} // namespace FileContents
