#include "MediaFormats.h"

namespace MediaFormats {

const QStringList& videoExtensions() {
    static const QStringList extensions{QStringLiteral(".mp4"), QStringLiteral(".mkv"),
                                        QStringLiteral(".avi")};
    return extensions;
}

const QStringList& audioExtensions() {
    static const QStringList extensions{QStringLiteral(".mp3"), QStringLiteral(".wav"),
                                        QStringLiteral(".aac"), QStringLiteral(".flac"),
                                        QStringLiteral(".ogg"), QStringLiteral(".m4a")};
    return extensions;
}

} // namespace MediaFormats
