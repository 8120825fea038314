#pragma once

#include <openssl/evp.h>

// The libcrypto functions of the file hash, resolved at run time: libcrypto costs start-up
// memory, and only an opening player hashes a file.
struct CryptoLibrary {
    decltype(&::EVP_MD_CTX_new) mdContextNew;
    decltype(&::EVP_MD_CTX_free) mdContextFree;
    decltype(&::EVP_sha256) sha256;
    decltype(&::EVP_DigestInit_ex) digestInit;
    decltype(&::EVP_DigestUpdate) digestUpdate;
    decltype(&::EVP_DigestFinal_ex) digestFinal;
};

// Loads libcrypto on the first call (any thread); later calls return the same table. Throws
// AppError naming the reason when libcrypto or one of its functions cannot be found, and tries
// again on the next call.
const CryptoLibrary& libcrypto();
