/*
 * Saves a job's cues to a subtitle file on a background thread and opens the captions folder. Both
 * run as coroutines whose result returns through QCoro::connect with this object as context, so a
 * result that comes after its destruction is dropped. The coroutines catch their exceptions and
 * answer with a string: empty means success for a save and failure for the folder. The saving
 * flag, raised before the write and lowered in its callback, keeps a second save from starting
 * meanwhile.
 */
#include "CaptionExport.h"

#include "AppError.h"
#include "Background.h"
#include "CaptionJob.h"
#include "DirectoryHelper.h"
#include "Log.h"
#include "SrtFormat.h"
#include "SubtitleFileWriter.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool hasSubtitleExtension(const QString& path) {
    // Lower-cased, so "Talk.SRT" counts; the suffix is what follows the last dot, so
    // "talk.srt.bak" does not.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"srt" || suffix == u"vtt";
}

} // namespace

CaptionExport::CaptionExport(QObject* parent) : QObject(parent) {}

void CaptionExport::setJob(CaptionJob* job) {
    if (_job == job)
        return;
    // Without this the previous job would go on raising availableChanged.
    disconnect(_captionsConnection);
    _job = job;
    if (_job)
        _captionsConnection =
            connect(_job, &CaptionJob::captionsChanged, this, &CaptionExport::availableChanged);
    emit jobChanged();
    emit availableChanged();
}

bool CaptionExport::available() const {
    return _job && !_job->captions().isEmpty();
}

QUrl CaptionExport::suggestedFile(const QString& extension) const {
    if (!_job)
        return {};
    const QString stored = SrtFormat::fileName(_job->media().title, _job->languageNameEn());
    // completeBaseName cuts at the last dot: a stored name "Talk 1.2.srt" with "vtt" gives "Talk
    // 1.2.vtt".
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                               QLatin1Char('/') + QFileInfo(stored).completeBaseName() +
                               QLatin1Char('.') + extension);
}

QString CaptionExport::targetPath(const QUrl& target, const QString& extension) {
    const QString path = target.isLocalFile() ? target.toLocalFile() : target.toString();
    // An empty path stays empty instead of becoming ".srt". "talk.v2" with "srt" becomes
    // "talk.v2.srt", while "talk.vtt" keeps its own format.
    if (path.isEmpty() || hasSubtitleExtension(path))
        return path;
    return path + QLatin1Char('.') + extension;
}

void CaptionExport::saveAs(const QUrl& target, const QString& extension) {
    if (!available() || _saving)
        return;
    if (!target.isLocalFile()) {
        emit saveFailed(QStringLiteral("Only files on this computer can be written."));
        return;
    }
    const QString path = targetPath(target, extension);
    // A copy taken now, so cues that arrive during the write do not change what is written.
    const QList<GeneratedCaption> cues = _job->captions();
    setSaving(true);
    // Path and cues are parameters, not captures: the coroutine frame keeps its parameters, while
    // captures would go with the temporary lambda at the end of this statement.
    QCoro::connect(
        [](QString path, QList<GeneratedCaption> cues) -> QCoro::Task<QString> {
            try {
                co_await Background::run([&path, &cues] { SubtitleFileWriter::save(path, cues); });
                co_return QString();
            } catch (...) {
                co_return describeCurrentError();
            }
        }(path, cues),
        this,
        [this, path](const QString& failure) {
            // Lowered before the outcome is signalled, so a handler may start another save.
            setSaving(false);
            if (!failure.isEmpty()) {
                Log::line(QStringLiteral("Failed to save captions: ") + failure);
                emit saveFailed(failure);
                return;
            }
            Log::line(QStringLiteral("Captions saved at: ") + path);
            emit saved(path);
        });
}

void CaptionExport::showFolder() {
    QCoro::connect(
        []() -> QCoro::Task<QString> {
            try {
                co_return co_await DirectoryHelper::getCaptionsDirectory();
            } catch (...) {
                Log::line(QStringLiteral("Captions folder unavailable: ") + describeCurrentError());
                co_return QString();
            }
        }(),
        this,
        [this](const QString& folder) {
            if (folder.isEmpty()) {
                emit folderOpenFailed();
                return;
            }
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
                Log::line(QStringLiteral("No program opened the Captions folder: ") + folder);
                emit folderOpenFailed();
            }
        });
}

void CaptionExport::setSaving(bool saving) {
    if (_saving == saving)
        return;
    _saving = saving;
    emit savingChanged();
}
