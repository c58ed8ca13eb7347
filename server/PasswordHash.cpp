// PasswordHash: argon2id password strings (libsodium). Each takes the interactive memory limit
// (64 MiB); the service computes them only on its hashing pool, which bounds how many run at once.
#include "server/PasswordHash.h"

#include <sodium.h>

namespace server {

bool InitPasswordHashing() {
    return sodium_init() >= 0;
}

platform::Result<std::string> HashPassword(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return platform::Error{"not enough memory to protect the password"};
    return std::string(out);
}

bool VerifyPassword(const std::string& stored, const std::string& password) {
    if (stored.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

} // namespace server
