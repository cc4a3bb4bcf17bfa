// Password and login-token handling of the local stores: Argon2id password hashes, keyed hashes of
// guests' random secrets, token hashes, constant-time comparisons, and acceptance of the plain
// values an earlier store kept.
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
    // A guest's secret is the device's random identifier, not something a person chose and might
    // reuse: there is no small set of guesses for a slow hash to guard, so a keyed BLAKE2b under a
    // random salt ("g1$<salt>$<hash>", hex) keeps it out of the file at a fraction of the cost.
    static std::string HashGuestSecret(const std::string& secret);
    // Whether `given` matches what is stored, in whichever form it is stored (an Argon2id hash,
    // as every account had before guests got their own form, or a guest hash). A stored value
    // that is neither is an earlier store's typed password: it is compared as it is, and
    // `needsRehash` asks the caller to store a hash form from now on.
    bool VerifyPassword(const std::string& stored, const std::string& given,
                        bool& needsRehash) const;

    // Login tokens are bearer secrets, so the store keeps only their hash.
    static std::string HashToken(const std::string& token);
    // Same for tokens; an empty token never matches anything.
    static bool VerifyToken(const std::string& stored, const std::string& given, bool& needsRehash);

private:
    PasswordCost cost_;
};

}  // namespace vantorra::service
