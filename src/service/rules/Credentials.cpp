// Argon2id through libsodium, keyed BLAKE2b guest hashes, BLAKE2b token hashes, constant-time
// compares.
#include "service/rules/Credentials.h"

#include <sodium.h>

#include <stdexcept>
#include <string>

namespace vantorra::service {

namespace {

// Both prefixes are part of the stored text, so changing either one stops every hash already saved
// under it from matching.
constexpr const char* kTokenPrefix = "t1$";
constexpr const char* kGuestPrefix = "g1$";
// The salt is passed to BLAKE2b as its key, hence the key length: 32 bytes, or 64 hex digits when
// stored.
constexpr size_t kGuestSaltBytes = crypto_generichash_KEYBYTES;

// sodium_init returns 1 when the library is already set up, so repeated calls are harmless and
// only a negative result throws.
void EnsureSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

// Equal texts in time that depends only on their lengths.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Hex(const unsigned char* bytes, size_t size) {
    // sodium_bin2hex also writes a closing NUL, so 2 bytes need a buffer of 5 characters; pop_back
    // then leaves the 4 digits.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// "g1$<salt hex>$<hash hex>" of `secret` under `salt`.
std::string GuestHash(const unsigned char (&salt)[kGuestSaltBytes], const std::string& secret) {
    unsigned char digest[crypto_generichash_BYTES];
    // The same salt and secret give the same digest, which is what lets VerifyPassword recompute
    // the text and compare it.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size(), salt, sizeof salt);
    return std::string(kGuestPrefix) + Hex(salt, sizeof salt) + "$" + Hex(digest, sizeof digest);
}

// The salt of a stored guest hash; false when the text is not in that form.
bool GuestSalt(const std::string& stored, unsigned char (&salt)[kGuestSaltBytes]) {
    const size_t saltAt = std::char_traits<char>::length(kGuestPrefix);
    // With a 3-character prefix the salt fills 3 to 66, the '$' sits at 67, the digest starts at
    // 68 and the whole text is 132 long. The size test comes first so that reading the separator
    // stays in range.
    const size_t hashAt = saltAt + kGuestSaltBytes * 2 + 1;
    if (stored.size() != hashAt + crypto_generichash_BYTES * 2 || stored[hashAt - 1] != '$')
        return false;
    size_t decoded = 0;
    return sodium_hex2bin(salt, sizeof salt, stored.data() + saltAt, kGuestSaltBytes * 2, nullptr,
                          &decoded, nullptr) == 0 &&
           decoded == kGuestSaltBytes;
}

}  // namespace

PasswordCost PasswordCost::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::string Credentials::HashPassword(const std::string& password) const {
    EnsureSodium();
    char hashed[crypto_pwhash_STRBYTES];
    // Each call draws a new random salt, so hashing one password twice gives different texts; a
    // check has to go through crypto_pwhash_str_verify, not a text comparison.
    if (crypto_pwhash_str(hashed, password.data(), password.size(), cost_.opsLimit,
                          cost_.memLimit) != 0) {
        throw std::runtime_error("Out of memory while hashing a password");
    }
    return hashed;
}

std::string Credentials::HashGuestSecret(const std::string& secret) {
    EnsureSodium();
    unsigned char salt[kGuestSaltBytes];
    randombytes_buf(salt, sizeof salt);
    return GuestHash(salt, secret);
}

bool Credentials::VerifyPassword(const std::string& stored, const std::string& given,
                                 bool& needsRehash) const {
    EnsureSodium();
    needsRehash = false;
    if (stored.rfind("$argon2", 0) == 0) {
        // Salt and cost are read from the stored text, so accounts hashed under another
        // PasswordCost still verify.
        return crypto_pwhash_str_verify(stored.c_str(), given.data(), given.size()) == 0;
    }
    if (unsigned char salt[kGuestSaltBytes]; GuestSalt(stored, salt)) {
        return SameText(stored, GuestHash(salt, given));
    }
    // An empty stored value matches nothing, not even an empty password. The rehash flag follows
    // the match, so a wrong guess never causes a rewrite.
    const bool match = !stored.empty() && SameText(stored, given);
    needsRehash = match;
    return match;
}

std::string Credentials::HashToken(const std::string& token) {
    EnsureSodium();
    unsigned char digest[crypto_generichash_BYTES];
    // No key and no salt: a token always hashes to the same text, so VerifyToken can hash the
    // given one and compare.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return std::string(kTokenPrefix) + Hex(digest, sizeof digest);
}

bool Credentials::VerifyToken(const std::string& stored, const std::string& given,
                              bool& needsRehash) {
    needsRehash = false;
    // Without this an empty stored token would equal an empty given one in the plain comparison
    // below.
    if (given.empty()) return false;
    if (stored.rfind(kTokenPrefix, 0) == 0) return SameText(stored, HashToken(given));
    const bool match = SameText(stored, given);
    needsRehash = match;
    return match;
}

}  // namespace vantorra::service
