#include "FileHasher.h"

#include "AppError.h"
#include "Background.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <openssl/evp.h>
#include <vector>

namespace {

constexpr qint64 chunkSize = 1 << 20;

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

} // namespace

QString FileHasher::sha256Hex(const QString& path) {
    // Opening a pipe or a device would wait for a writer or read without end.
    if (!QFileInfo(path).isFile())
        throw AppError(QStringLiteral("Not a regular file: ") + path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw AppError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        throw AppError(QStringLiteral("SHA-256 is not available"));
    std::vector<char> chunk(chunkSize);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunkSize);
        if (read < 0)
            throw AppError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        if (read == 0)
            break;
        EVP_DigestUpdate(context.get(), chunk.data(), static_cast<size_t>(read));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), static_cast<int>(length)).toHex());
}

QFuture<QString> FileHasher::sha256HexInBackground(const QString& path) {
    return Background::runDetached([path] { return sha256Hex(path); });
}
