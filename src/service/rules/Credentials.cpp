// Argon2id through libsodium, BLAKE2b token hashes, constant-time compares.
#include "service/rules/Credentials.h"

#include <sodium.h>

#include <stdexcept>

namespace vantorra::service {

namespace {

// VerifyToken picks its branch by this prefix; with another value, hashes already stored would be
// compared as plain text and stop matching.
constexpr const char* kTokenPrefix = "t1$";

void EnsureSodium() {
    // A repeated call returns 1, not an error, so every entry point can call this first.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

// Equal texts in time that depends only on their lengths.
bool SameText(const std::string& a, const std::string& b) {
    // The size check must come first, because sodium_memcmp reads a.size() bytes from both texts.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

PasswordCost PasswordCost::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

std::string Credentials::HashPassword(const std::string& password) const {
    EnsureSodium();
    char hashed[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so equal passwords give different texts and only VerifyPassword
    // can compare them.
    if (crypto_pwhash_str(hashed, password.data(), password.size(), cost_.opsLimit, cost_.memLimit) != 0) {
        throw std::runtime_error("Out of memory while hashing a password");
    }
    return hashed;
}

bool Credentials::VerifyPassword(const std::string& stored, const std::string& given,
                                 bool& needsRehash) const {
    EnsureSodium();
    needsRehash = false;
    if (stored.rfind("$argon2", 0) == 0) {
        // Salt and cost come from the stored text, so hashes made under another cost_ still
        // verify.
        return crypto_pwhash_str_verify(stored.c_str(), given.data(), given.size()) == 0;
    }
    // Without the empty check, an empty stored value would accept an empty password.
    const bool match = !stored.empty() && SameText(stored, given);
    needsRehash = match;
    return match;
}

std::string Credentials::HashToken(const std::string& token) {
    EnsureSodium();
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    // Two digits per byte plus the terminator: 32 bytes need 65 chars, and the prefixed result has
    // 67.
    char hex[crypto_generichash_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(kTokenPrefix) + hex;
}

bool Credentials::VerifyToken(const std::string& stored, const std::string& given,
                              bool& needsRehash) {
    needsRehash = false;
    if (given.empty()) return false;
    // HashToken uses no salt, so hashing the given token again reproduces the stored text.
    if (stored.rfind(kTokenPrefix, 0) == 0) return SameText(stored, HashToken(given));
    const bool match = SameText(stored, given);
    needsRehash = match;
    return match;
}

}  // namespace vantorra::service
