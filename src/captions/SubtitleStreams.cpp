/*
 * Lists the text subtitle streams of a media file and reads the cues of one of them, each through
 * a child process that the caller's thread waits for. textStreams runs ffprobe and hands its JSON
 * to parseProbe; a Stream from that list is then passed to cuesOf, which has FFmpeg write the
 * stream to standard output and parses the bytes. Both go through run, which turns every way a
 * process can fail into an AppError.
 */
#include "SubtitleStreams.h"

#include "AppError.h"
#include "FfmpegExecutable.h"
#include "SubtitleCodec.h"
#include "SubtitleFileReader.h"
#include "SubtitleTrackExtraction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace SubtitleStreams {

namespace {

// A file FFmpeg cannot get through in this long (a stalled network share) is left for the next
// sync rather than holding the index's work forever.
constexpr int runLimitMs = 120000;

// Returns the program's whole standard output. `what` opens each error message, so it should name
// the task and the file.
QByteArray run(const QString& program, const QStringList& arguments, const QString& what) {
    QProcess process;
    // With the null device as input, a program that tries to read gets end of file instead of
    // waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw AppError(what + QStringLiteral(": ") + program + QStringLiteral(" did not start"));
    if (!process.waitForFinished(runLimitMs)) {
        process.kill();
        // Waits for the killed process to be gone, because destroying a QProcess that still runs
        // would have to end it first.
        process.waitForFinished();
        throw AppError(what + QStringLiteral(": ") + program + QStringLiteral(" took too long"));
    }
    // The exit code means something only after a normal exit, so a crash is checked for first.
    // FFmpeg's own error text becomes the message.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw AppError(what + QStringLiteral(": ") +
                       QString::fromUtf8(process.readAllStandardError()).trimmed());
    return process.readAllStandardOutput();
}

} // namespace

QStringList probeArguments(const QString& mediaPath) {
    return {QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-select_streams"),
            QStringLiteral("s"),
            QStringLiteral("-show_entries"),
            QStringLiteral("stream=index,codec_name:stream_tags=language"),
            QStringLiteral("-of"),
            QStringLiteral("json"),
            mediaPath};
}

// An object without a "streams" array gives an empty list, not an error.
QList<Stream> parseProbe(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw AppError(QStringLiteral("Unreadable stream list: ") + error.errorString());
    QList<Stream> streams;
    for (const QJsonValue& value : document.object().value(QLatin1String("streams")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString codec = object.value(QLatin1String("codec_name")).toString();
        // This is the stream's number in the whole file, not among the subtitles: after one video
        // and one audio stream the first subtitle has index 2. A missing or non-numeric index
        // becomes -1 and the entry is skipped.
        const int index = object.value(QLatin1String("index")).toInt(-1);
        if (index < 0 || !SubtitleCodec::isText(codec))
            continue;
        streams.append(Stream{index, codec,
                              object.value(QLatin1String("tags"))
                                  .toObject()
                                  .value(QLatin1String("language"))
                                  .toString()});
    }
    return streams;
}

QList<Stream> textStreams(const QString& mediaPath) {
    return parseProbe(run(FfmpegExecutable::probePath(), probeArguments(mediaPath),
                          QStringLiteral("Could not list the subtitle streams of ") + mediaPath));
}

QList<CaptionCue> cuesOf(const QString& mediaPath, const Stream& stream) {
    const SubtitleFileKind kind = SubtitleTrackExtraction::outputKind(stream.codec);
    const QByteArray bytes = run(
        FfmpegExecutable::path(), SubtitleTrackExtraction::arguments(mediaPath, stream.index, kind),
        QStringLiteral("Could not read subtitle stream %1 of ").arg(stream.index) + mediaPath);
    const SubtitleFileContent content = SubtitleFileReader::read(bytes, kind);
    // A stream without a single cue also ends here, since the reader reports that as an error.
    if (!content.ok())
        throw AppError(content.error);
    return content.cues;
}

} // namespace SubtitleStreams
