/*
 * Turns a service's file name into one to save under, in three steps: repair() restores garbled
 * characters, safeName() sanitises the result and saveName() adds the extension.
 */
#include "YoutubeFileName.h"

#include "AppError.h"
#include "Log.h"
#include "SanitizeFileName.h"

#include <QStringDecoder>

namespace {

QString decodedAsUtf8Bytes(const QString& fileName) {
    QByteArray bytes;
    bytes.reserve(fileName.size());
    for (const QChar unit : fileName) {
        // A unit has to fit into one byte: U+00C3 U+00A9 becomes the bytes C3 A9, which decode to
        // U+00E9.
        if (unit.unicode() > 0xFF)
            throw AppError(QStringLiteral("Character above U+00FF in file name: ") + fileName);
        bytes.append(static_cast<char>(unit.unicode()));
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result in a QString runs the decoding, which has to happen before hasError() is
    // asked. Being stateless, the decoder counts a sequence cut off at the end as an error.
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        throw AppError(QStringLiteral("Invalid UTF-8 in the file name"));
    return decoded;
}

} // namespace

namespace YoutubeFileName {

QString repair(const QString& fileName) {
    QString repaired;
    try {
        repaired = decodedAsUtf8Bytes(fileName);
    } catch (const AppError& error) {
        Log::line(QStringLiteral("Error decoding file name: ") + error.text());
        repaired = sanitizeFileName(fileName);
    }
    Log::line(QStringLiteral("Fixed File Name: ") + repaired);
    return repaired;
}

QString safeName(const QString& repaired) {
    return sanitizeFileName(repaired);
}

QString saveName(const QString& safe) {
    if (safe.toLower().endsWith(QLatin1String(".mp4")))
        return safe;
    return safe + QStringLiteral(".mp4");
}

} // namespace YoutubeFileName
