#pragma once

namespace QKeychain {
class Job;
}

// Whether a failed keychain job failed because there is no keychain service at all (no Secret
// Service or KWallet on the session bus, or no session bus), rather than because the keychain
// refused (locked, access denied). Only the first lets the key live in plain text.
namespace KeychainService {

bool isMissing(const QKeychain::Job& failed);

} // namespace KeychainService
