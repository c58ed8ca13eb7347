// SecureStorage: protects short secrets (the saved password) with a key kept only on this installation.
#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>

namespace platform {

/// A protected text is "v1:" followed by the base64 of a random 24-byte nonce and the secretbox of the
/// plain text (authenticated encryption: a changed or foreign text fails to open). The 32-byte key is a
/// random key in `<key directory>/secure.key`, made on first use with mode 0600; a key file that others
/// may read or write, or of the wrong size, is refused with an error naming the file.
class SecureStorage {
public:
    /// Where secure.key is kept: the profile folder (the app passes Paths::persistentDataPath()). Until it
    /// is set, `$XDG_DATA_HOME/zarn` or `~/.local/share/zarn`. The key file is read again after each call.
    static void SetKeyDirectory(std::string directory);
    static std::string KeyFile();

    /// The protected form of `plain` (any bytes). Fails when the key cannot be read or made.
    static Result<std::string> Protect(std::string_view plain);
    /// The plain text back. Fails for a text that is not protected, was changed, or was protected with
    /// another key.
    static Result<std::string> Unprotect(std::string_view protectedText);
    /// Whether the text has the protected form's prefix (it says nothing about whether it opens).
    static bool IsProtected(std::string_view text);
};

} // namespace platform
