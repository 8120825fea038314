#include "EntrySubtitleFiles.h"

#include "AppError.h"
#include "AppFileRemoval.h"
#include "AppFolders.h"
#include "FolderProcedures.h"
#include "FreeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace {

QString subtitlesFolder() {
    return QDir(AppFolders::documentsFolder()).filePath(QStringLiteral("Korvane/Velo/Subtitles"));
}

bool liesInAppFolder(const QString& mediaPath) {
    const QString appFolder =
        QFileInfo(QDir(AppFolders::documentsFolder()).filePath(QStringLiteral("Korvane/Velo")))
            .canonicalFilePath();
    return !appFolder.isEmpty() &&
           QFileInfo(QFileInfo(mediaPath).absolutePath()).canonicalFilePath() == appFolder;
}

bool isSubtitleExtension(const QString& extension) {
    return EntrySubtitleFiles::extensions().contains(extension.toLower());
}

// The part of a stored name between the media file's name and the extension, without the free
// name's number: "" or "." + tag.
std::optional<QString> storedTag(const QString& fileName, const QString& mediaFileName) {
    static const QRegularExpression number(QStringLiteral(" \\(\\d+\\)$"));
    const QFileInfo info(fileName);
    if (!isSubtitleExtension(info.suffix()) || !fileName.startsWith(mediaFileName))
        return std::nullopt;
    QString middle = fileName.mid(mediaFileName.size());
    middle.chop(info.suffix().size() + 1);
    middle.remove(number);
    if (middle.isEmpty())
        return QString();
    if (!middle.startsWith(QLatin1Char('.')) || !EntrySubtitleFiles::isLanguageTag(middle.mid(1)))
        return std::nullopt;
    return middle.mid(1);
}

void requireSubtitleName(const QString& fileName) {
    if (!isSubtitleExtension(QFileInfo(fileName).suffix()))
        throw AppError(QStringLiteral("Not a subtitle file (.srt, .vtt, .ass, .ssa): ") +
                       QFileInfo(fileName).fileName());
}

bool holds(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == bytes.size() && file.readAll() == bytes;
}

// A copy of a file that only its owner may read stays so: the file beside a video may be a link
// to anything the user can read.
QFileDevice::Permissions keptPermissions(QFileDevice::Permissions source) {
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner |
           (source & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// A file kept by an earlier version may be readable by more than its source now is.
void setKeptPermissions(const QString& path, QFileDevice::Permissions kept) {
    // The "User" flags tell what this process may do, not the file's mode.
    const QFileDevice::Permissions mode =
        QFile::permissions(path) &
        ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    if (mode != kept && !QFile::setPermissions(path, kept))
        throw AppError(QStringLiteral("Cannot change the permissions of ") + path);
}

} // namespace

namespace EntrySubtitleFiles {

const QStringList& extensions() {
    static const QStringList kept{QStringLiteral("srt"), QStringLiteral("vtt"),
                                  QStringLiteral("ass"), QStringLiteral("ssa")};
    return kept;
}

bool isLanguageTag(const QString& tag) {
    static const QRegularExpression shape(QStringLiteral("^([A-Za-z]{2,3})(-[A-Za-z0-9]{2,8})*$"));
    const QRegularExpressionMatch match = shape.match(tag);
    return match.hasMatch() &&
           QLocale::codeToLanguage(match.captured(1).toLower()) != QLocale::AnyLanguage;
}

std::optional<QString> languageTagAfter(const QString& subtitleFileName, const QString& stem) {
    const QFileInfo info(subtitleFileName);
    if (!isSubtitleExtension(info.suffix()))
        return std::nullopt;
    const QString base = info.completeBaseName();
    if (base == stem)
        return QString();
    if (!base.startsWith(stem + QLatin1Char('.')))
        return std::nullopt;
    const QString tag = base.mid(stem.size() + 1);
    return isLanguageTag(tag) ? std::optional<QString>(tag) : std::nullopt;
}

QString languageTagIn(const QString& subtitleFileName) {
    if (!isSubtitleExtension(QFileInfo(subtitleFileName).suffix()))
        return QString();
    const QString base = QFileInfo(subtitleFileName).completeBaseName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    const QString tag = dot > 0 ? base.mid(dot + 1) : QString();
    return isLanguageTag(tag) ? tag : QString();
}

QList<File> list(const QString& mediaPath) {
    const QString mediaFileName = QFileInfo(mediaPath).fileName();
    const QDir mediaFolder = QFileInfo(mediaPath).absoluteDir();
    const QDir folder(subtitlesFolder());
    QList<File> files;
    if (mediaFileName.isEmpty())
        return files;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const std::optional<QString> tag = storedTag(name, mediaFileName);
        // "film.mkv.mov.srt" is the file of "film.mkv.mov" when there is one, not a "mov" one of
        // "film.mkv".
        if (!tag ||
            (!tag->isEmpty() && mediaFolder.exists(mediaFileName + QLatin1Char('.') + *tag)))
            continue;
        files.append(File{folder.filePath(name), *tag});
    }
    return files;
}

QList<EntryFile> listAll(const QStringList& mediaPaths) {
    QHash<QString, QString> pathByName;
    for (const QString& path : mediaPaths) {
        const QString name = QFileInfo(path).fileName();
        if (!name.isEmpty())
            pathByName.insert(name, path);
    }
    const QDir folder(subtitlesFolder());
    QList<EntryFile> files;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QString owner;
        std::optional<QString> ownerTag;
        for (auto media = pathByName.constBegin(); media != pathByName.constEnd(); ++media) {
            if (media.key().size() <= owner.size())
                continue;
            if (const std::optional<QString> tag = storedTag(name, media.key())) {
                owner = media.key();
                ownerTag = tag;
            }
        }
        if (ownerTag)
            files.append(
                EntryFile{pathByName.value(owner), File{folder.filePath(name), *ownerTag}});
    }
    return files;
}

QString store(const QString& mediaPath, const QString& sourceName,
              const RegularFileContent::Content& content, const QString& languageTag) {
    requireSubtitleName(sourceName);
    const QDir folder(FolderProcedures::subtitlesDirectory());
    const QString tagPart = isLanguageTag(languageTag) ? QLatin1Char('.') + languageTag : QString();
    const QString name = QFileInfo(mediaPath).fileName() + tagPart + QLatin1Char('.') +
                         QFileInfo(sourceName).suffix().toLower();
    for (int number = 1;; ++number) {
        const QString target = folder.filePath(FreeFileName::candidate(name, number));
        if (QFileInfo::exists(target)) {
            if (holds(target, content.bytes)) {
                setKeptPermissions(target, keptPermissions(content.permissions));
                return target;
            }
            continue;
        }
        QFile output(target);
        // Fails when the name was taken meanwhile, so no file is ever replaced.
        if (!output.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                         keptPermissions(content.permissions))) {
            if (QFileInfo::exists(target))
                continue;
            throw AppError(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") +
                           output.errorString());
        }
        if (output.write(content.bytes) != content.bytes.size() || !output.flush()) {
            const QString reason = output.errorString();
            output.remove();
            throw AppError(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") +
                           reason);
        }
        return target;
    }
}

QString add(const QString& mediaPath, const QString& source, const QString& languageTag) {
    requireSubtitleName(source);
    return store(mediaPath, source, RegularFileContent::read(source, maxFileBytes), languageTag);
}

int removeAll(const QString& mediaPath) {
    if (!liesInAppFolder(mediaPath))
        return 0;
    int removed = 0;
    for (const File& file : list(mediaPath)) {
        if (AppFileRemoval::removeIfInsideAppFolder(file.path))
            ++removed;
    }
    return removed;
}

} // namespace EntrySubtitleFiles
