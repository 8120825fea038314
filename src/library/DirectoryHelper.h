#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// The application folders under the user's Documents folder. Asked for afresh at each use; the
// file system work runs off the UI thread.
class DirectoryHelper {
public:
    // <Documents>/Korvane/Velo, created when missing; throws AppError
    // "Failed to create or access Korvane directory".
    static QCoro::Task<QString> getKorvaneDirectory();
    // The application folder's "Captions", created when missing; throws AppError
    // "Failed to create or access Captions directory".
    static QCoro::Task<QString> getCaptionsDirectory();
    // True when the file exists and its first byte can be read; never throws.
    static QCoro::Task<bool> verifyVideoFile(QString path);
};
