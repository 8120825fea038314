#include "FileHasher.h"

#include "AppError.h"
#include "Background.h"
#include "CryptoLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace {

constexpr qint64 chunkSize = 1 << 20;

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(CryptoLibrary::mdContextFree)>;

} // namespace

QString FileHasher::sha256Hex(const QString& path) {
    // Opening a pipe or a device would wait for a writer or read without end.
    if (!QFileInfo(path).isFile())
        throw AppError(QStringLiteral("Not a regular file: ") + path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw AppError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const CryptoLibrary& crypto = libcrypto();
    DigestContext context(crypto.mdContextNew(), crypto.mdContextFree);
    if (!context || crypto.digestInit(context.get(), crypto.sha256(), nullptr) != 1)
        throw AppError(QStringLiteral("SHA-256 is not available"));
    std::vector<char> chunk(chunkSize);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunkSize);
        if (read < 0)
            throw AppError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        if (read == 0)
            break;
        crypto.digestUpdate(context.get(), chunk.data(), static_cast<size_t>(read));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    crypto.digestFinal(context.get(), digest, &length);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), static_cast<int>(length)).toHex());
}

QFuture<QString> FileHasher::sha256HexInBackground(const QString& path) {
    return Background::runDetached([path] { return sha256Hex(path); });
}
