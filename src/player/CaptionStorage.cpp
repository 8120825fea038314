#include "CaptionStorage.h"

#include "AppError.h"
#include "Background.h"
#include "DirectoryHelper.h"
#include "JsonReading.h"
#include "Log.h"
#include "PreferencesStore.h"
#include "SanitizeFileName.h"

#include <QDir>
#include <QSaveFile>
#include <qcoro/qcorofuture.h>

namespace {

// The language name comes from the service: it stays as it is, except for what would lead the
// file out of the Captions folder or is not allowed in a file name.
QString fileNameSafe(QString text) {
    for (QChar& unit : text) {
        if (unit.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(unit))
            unit = u'_';
    }
    return text;
}

void writeWholeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") +
                       file.errorString());
    file.write(content);
    if (!file.commit())
        throw AppError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") +
                       file.errorString());
}

} // namespace

namespace CaptionStorage {

QString key(const QString& hash, const QString& languageNameEn) {
    return hash + QLatin1Char('_') + languageNameEn;
}

QString srtFileName(const QString& title, const QString& languageNameEn) {
    return sanitizeFileName(title) + QLatin1Char('_') + fileNameSafe(languageNameEn) +
           QStringLiteral(".srt");
}

std::optional<QList<GeneratedCaption>> getStoredCaptions(const QString& hash,
                                                         const QString& languageNameEn) {
    const QString storageKey = key(hash, languageNameEn);
    const std::optional<QString> stored = PreferencesStore::instance().getString(storageKey);
    if (!stored) {
        Log::line(QStringLiteral("No captions found for key: ") + storageKey);
        return std::nullopt;
    }
    Log::line(QStringLiteral("Stored captions found for key: ") + storageKey);
    const OrderedJson array = JsonReading::parse(*stored);
    if (!array.is_array())
        throw AppError(QStringLiteral("Stored captions are not a list: ") + storageKey);
    QList<GeneratedCaption> cues;
    cues.reserve(static_cast<qsizetype>(array.size()));
    for (const OrderedJson& cue : array)
        cues.append(GeneratedCaption::fromJson(cue));
    return cues;
}

QCoro::Task<void> storeCaptions(QList<GeneratedCaption> cues, QString hash, QString title,
                                QString languageNameEn) {
    const QString storageKey = key(hash, languageNameEn);
    try {
        OrderedJson array = OrderedJson::array();
        for (const GeneratedCaption& cue : cues)
            array.push_back(cue.toJson());
        Log::line(QStringLiteral("Storing captions in preferences with key: ") + storageKey);
        PreferencesStore::instance().setString(storageKey, QString::fromStdString(array.dump()));
    } catch (...) {
        Log::line(QStringLiteral("Error saving captions to preferences: ") +
                  describeCurrentError());
    }
    try {
        auto gettingFolder = DirectoryHelper::getCaptionsDirectory();
        const QString folder = co_await gettingFolder;
        const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') +
                                                      srtFileName(title, languageNameEn));
        const QByteArray content = convertToSRT(cues).toUtf8();
        auto writing = Background::run([path, content] { writeWholeFile(path, content); });
        co_await writing;
        Log::line(QStringLiteral("SRT captions stored at: ") + path);
    } catch (...) {
        Log::line(QStringLiteral("Error saving captions to files: ") + describeCurrentError());
    }
}

QString convertToSRT(const QList<GeneratedCaption>& cues) {
    QString srt;
    int number = 0;
    for (const GeneratedCaption& cue : cues) {
        srt += QString::number(++number) + QLatin1Char('\n');
        srt += cue.startTime + QStringLiteral(" --> ") + cue.endTime + QLatin1Char('\n');
        srt += cue.text + QStringLiteral("\n\n");
    }
    return srt;
}

QList<GeneratedCaption> parseCaptions(const OrderedJson& captions) {
    JsonReading::requireObject(captions, "the captions");
    QList<GeneratedCaption> cues;
    cues.reserve(static_cast<qsizetype>(captions.size()));
    for (const auto& [name, cue] : captions.items())
        cues.append(GeneratedCaption::fromJson(cue));
    return cues;
}

} // namespace CaptionStorage
