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

CryptoLibrary load() {
    const RuntimeLibrary::Opened<AppError> library(
        candidates(), {QStringLiteral("The cryptography library"), QStringLiteral("libcrypto")});
    CryptoLibrary crypto{};
    library.resolve("EVP_MD_CTX_new", crypto.mdContextNew);
    library.resolve("EVP_MD_CTX_free", crypto.mdContextFree);
    library.resolve("EVP_sha256", crypto.sha256);
    library.resolve("EVP_DigestInit_ex", crypto.digestInit);
    library.resolve("EVP_DigestUpdate", crypto.digestUpdate);
    library.resolve("EVP_DigestFinal_ex", crypto.digestFinal);
    return crypto;
}

} // namespace

const CryptoLibrary& libcrypto() {
    static const CryptoLibrary library = load();
    return library;
}
