#include "CryptoLibrary.h"

#include "AppError.h"
#include "RuntimeLibrary.h"

namespace {

// OpenSSL 3's file names.
std::vector<RuntimeLibrary::Candidate> candidates() {
#if defined(Q_OS_WIN)
    return {{QStringLiteral("libcrypto-3-x64")}, {QStringLiteral("libcrypto-3")}};
#else
    return {{QStringLiteral("crypto"), 3}};
#endif
}

template <typename Function> void resolve(QLibrary& library, const char* name, Function& function) {
    if (!RuntimeLibrary::resolve(library, name, function))
        throw AppError(QStringLiteral("The cryptography library (%1) lacks %2")
                           .arg(library.fileName(), QString::fromLatin1(name)));
}

CryptoLibrary load() {
    QStringList failures;
    const std::unique_ptr<QLibrary> library = RuntimeLibrary::openFirst(candidates(), failures);
    if (!library)
        throw AppError(
            QStringLiteral("The cryptography library (libcrypto) could not be loaded: ") +
            failures.join(QStringLiteral("; ")));
    CryptoLibrary crypto{};
    resolve(*library, "EVP_MD_CTX_new", crypto.mdContextNew);
    resolve(*library, "EVP_MD_CTX_free", crypto.mdContextFree);
    resolve(*library, "EVP_sha256", crypto.sha256);
    resolve(*library, "EVP_DigestInit_ex", crypto.digestInit);
    resolve(*library, "EVP_DigestUpdate", crypto.digestUpdate);
    resolve(*library, "EVP_DigestFinal_ex", crypto.digestFinal);
    return crypto;
}

} // namespace

const CryptoLibrary& libcrypto() {
    static const CryptoLibrary library = load();
    return library;
}
