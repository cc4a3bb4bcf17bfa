// Password and login-token handling of the local stores: Argon2id password hashes, token hashes,
// constant-time comparisons, and acceptance of the plain values an earlier store kept.
#pragma once

#include <string>

namespace vantorra::service {

// How hard a password hash is to compute. Interactive by default; tests lower it.
struct PasswordCost {
    unsigned long long opsLimit;
    size_t memLimit;
    static PasswordCost Interactive();
    // The least libsodium allows: for tests only.
    static PasswordCost Minimum();
};

class Credentials {
public:
    explicit Credentials(PasswordCost cost = PasswordCost::Interactive()) : cost_(cost) {}

    // An "$argon2id$..." text that holds its own salt and cost.
    std::string HashPassword(const std::string& password) const;
    // Whether `given` matches what is stored. A stored value that is not a hash is an earlier
    // store's typed password: it is compared as it is, and `needsRehash` asks the caller to store
    // the hash form from now on.
    bool VerifyPassword(const std::string& stored, const std::string& given, bool& needsRehash) const;

    // Login tokens are bearer secrets, so the store keeps only their hash.
    static std::string HashToken(const std::string& token);
    // Same for tokens; an empty token never matches anything.
    static bool VerifyToken(const std::string& stored, const std::string& given, bool& needsRehash);

private:
    PasswordCost cost_;
};

}  // namespace vantorra::service
