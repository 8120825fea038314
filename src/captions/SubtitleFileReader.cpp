/*
 * Turns a subtitle file into cues, or into a message saying why there are none. The name's suffix
 * picks the format, the file is checked and loaded whole, and the bytes are decoded to text before
 * the parser for that format sees them. Failures come back in the content's error field, so
 * callers must test ok() before using the cues.
 */
#include "SubtitleFileReader.h"

#include "AssFormat.h"
#include "SrtFormat.h"
#include "SubtitleTextDecoding.h"
#include "WebVttFormat.h"

#include <QFile>
#include <QFileInfo>

namespace {

SubtitleFileContent failure(const QString& error) {
    SubtitleFileContent content;
    content.error = error;
    return content;
}

// A kind that matches no case gives an empty list, which read() reports as a file without
// subtitles.
QList<CaptionCue> cuesOf(QStringView text, SubtitleFileKind kind) {
    switch (kind) {
    case SubtitleFileKind::SubRip:
        return SrtFormat::read(text);
    case SubtitleFileKind::WebVtt:
        return WebVttFormat::read(text);
    case SubtitleFileKind::SubStationAlpha:
        return AssFormat::read(text);
    }
    return {};
}

} // namespace

namespace SubtitleFileReader {

std::optional<SubtitleFileKind> kindFromFileName(const QString& fileName) {
    // Only the part after the last dot counts, in either case: "Film.en.SRT" gives "srt".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("srt"))
        return SubtitleFileKind::SubRip;
    if (suffix == QLatin1String("vtt"))
        return SubtitleFileKind::WebVtt;
    if (suffix == QLatin1String("ass") || suffix == QLatin1String("ssa"))
        return SubtitleFileKind::SubStationAlpha;
    return std::nullopt;
}

SubtitleFileContent read(const QByteArray& bytes, SubtitleFileKind kind) {
    const SubtitleTextDecoding::DecodedText decoded = SubtitleTextDecoding::decode(bytes);
    SubtitleFileContent content;
    // Filled in before the checks, so the encoding is known even when the result is an error.
    content.encoding = decoded.encoding;
    content.encodingAssumed = decoded.assumed;
    if (decoded.text.trimmed().isEmpty())
        content.error = QStringLiteral("The subtitle file is empty.");
    else
        content.cues = cuesOf(decoded.text, kind);
    // The ok() test keeps the message about an empty file from being overwritten by this one.
    if (content.ok() && content.cues.isEmpty())
        content.error = QStringLiteral("No subtitles were found in the file.");
    return content;
}

SubtitleFileContent readFile(const QString& path) {
    const std::optional<SubtitleFileKind> kind = kindFromFileName(path);
    if (!kind)
        return failure(QStringLiteral("Not a subtitle file (.srt, .vtt, .ass, .ssa): ") +
                       QFileInfo(path).fileName());
    // Checked before opening, since the open itself can block on a pipe. A missing file passes on
    // purpose and gets the system's own message from open().
    const QFileInfo info(path);
    // A pipe or a device would keep the reader waiting.
    if (info.exists() && !info.isFile())
        return failure(QStringLiteral("Not a regular file: ") + path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") +
                       file.errorString());
    // Tested before readAll(), so an oversized file is not loaded into memory; one of exactly
    // maxFileBytes is accepted.
    if (file.size() > maxFileBytes)
        return failure(QStringLiteral("The subtitle file is too large: ") + path);
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got and does not report errors itself, so without this test a
    // broken read would pass for a shorter file.
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") +
                       file.errorString());
    return read(bytes, *kind);
}

} // namespace SubtitleFileReader
