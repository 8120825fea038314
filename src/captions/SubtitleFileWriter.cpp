#include "SubtitleFileWriter.h"

#include "AppError.h"
#include "SrtFormat.h"
#include "SubtitleFileReader.h"
#include "TimedCueLines.h"
#include "WebVttFormat.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// A SubRip cue ends at its first empty line, so the texts' empty lines are left out: otherwise a
// reader would lose every line after one. Line breaks become line feeds.
QList<GeneratedCaption> withoutEmptyLines(QList<GeneratedCaption> cues) {
    for (GeneratedCaption& cue : cues) {
        QStringList lines;
        for (const QStringView line : TimedCueLines::splitLines(cue.text)) {
            if (!line.trimmed().isEmpty())
                lines.append(line.toString());
        }
        cue.text = lines.join(QLatin1Char('\n'));
    }
    return cues;
}

QString textFor(const QString& path, const QList<GeneratedCaption>& cues) {
    const std::optional<SubtitleFileKind> kind = SubtitleFileReader::kindFromFileName(path);
    if (kind == SubtitleFileKind::SubRip)
        return SrtFormat::write(withoutEmptyLines(cues));
    if (kind == SubtitleFileKind::WebVtt)
        return WebVttFormat::write(cues);
    throw AppError(QStringLiteral("Captions can be saved as .srt or .vtt, not as ") +
                   QFileInfo(path).fileName());
}

} // namespace

namespace SubtitleFileWriter {

void save(const QString& path, const QList<GeneratedCaption>& cues) {
    const QByteArray bytes = textFor(path, cues).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("Cannot save ") + path + QStringLiteral(": ") +
                       file.errorString());
}

} // namespace SubtitleFileWriter
