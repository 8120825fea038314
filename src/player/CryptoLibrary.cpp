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
    const RuntimeLibrary::Description cryptography{QStringLiteral("The cryptography library"),
                                                   QStringLiteral("libcrypto")};
    const std::unique_ptr<QLibrary> library =
        RuntimeLibrary::open<AppError>(candidates(), cryptography);
    const auto resolve = [&](const char* name, auto& function) {
        RuntimeLibrary::resolve<AppError>(*library, name, function, cryptography);
    };
    CryptoLibrary crypto{};
    resolve("EVP_MD_CTX_new", crypto.mdContextNew);
    resolve("EVP_MD_CTX_free", crypto.mdContextFree);
    resolve("EVP_sha256", crypto.sha256);
    resolve("EVP_DigestInit_ex", crypto.digestInit);
    resolve("EVP_DigestUpdate", crypto.digestUpdate);
    resolve("EVP_DigestFinal_ex", crypto.digestFinal);
    return crypto;
}

} // namespace

const CryptoLibrary& libcrypto() {
    static const CryptoLibrary library = load();
    return library;
}
