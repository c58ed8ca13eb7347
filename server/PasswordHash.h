// PasswordHash: argon2id password strings (libsodium), 64 MiB each: callers bound how many run at once.
#pragma once

#include "platform/core/Result.h"

#include <string>

namespace server {

/// Initialises libsodium; false when it cannot run on this machine.
bool InitPasswordHashing();
/// The self-describing argon2id string of `password` (salt and limits included).
platform::Result<std::string> HashPassword(const std::string& password);
/// Whether `password` matches `stored`, an argon2id string from HashPassword.
bool VerifyPassword(const std::string& stored, const std::string& password);

} // namespace server
