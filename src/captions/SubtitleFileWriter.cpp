#include "SubtitleFileWriter.h"

#include "AppError.h"
#include "SrtFormat.h"
#include "SubtitleFileReader.h"
#include "WebVttFormat.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

QString textFor(const QString& path, const QList<GeneratedCaption>& cues) {
    const std::optional<SubtitleFileKind> kind = SubtitleFileReader::kindFromFileName(path);
    if (kind == SubtitleFileKind::SubRip)
        return SrtFormat::write(cues);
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
