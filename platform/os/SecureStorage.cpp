// SecureStorage: libsodium secretbox with a random per-installation key in a 0600 file.
#include "platform/os/SecureStorage.h"

#include "platform/os/Environment.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Marks a sealed text and its format: Protect puts it in front, and Unprotect refuses text without
// it.
constexpr std::string_view prefix = "v1:";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

std::string keyDirectory; ///< "" = the default profile folder

/// The key last read, and the file it came from (read again when the folder changes).
struct CachedKey {
    // Compared with KeyFile() at each use, so a changed folder or XDG_DATA_HOME leads to a new
    // read.
    std::string file;
    Key key{};
    bool valid = false;
    // sodium_memzero is used because a plain memset of memory about to go away may be optimised
    // out.
    ~CachedKey() { sodium_memzero(key.data(), key.size()); }
};
CachedKey cache;

// Call it right after the failure, before another library call can change errno.
std::string Errno() {
    return std::strerror(errno);
}

/// Reads the key from an open file, refusing one that others may use or of the wrong size.
Result<Key> ReadKey(int fd, const std::string& file) {
    struct stat info {};
    // Inspects the open descriptor, not the path, so the checks and the read concern the same file
    // even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0) return Error{"cannot inspect the key file " + file + ": " + Errno()};
    if (!S_ISREG(info.st_mode)) return Error{"the key file " + file + " is not a regular file"};
    if (info.st_uid != geteuid()) return Error{"the key file " + file + " belongs to another user"};
    // Any group or other permission bit is enough to refuse: 0640 fails, while 0600 and 0400 pass.
    if (info.st_mode & (S_IRWXG | S_IRWXO)) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
        return Error{"the key file " + file + " can be used by other users (mode " + mode +
                     "); it must be readable by its owner only (chmod 600)"};
    }
    Key key{};
    std::size_t got = 0;
    // read may deliver fewer bytes than asked, so it is repeated until the key is full or the file
    // ends.
    while (got < key.size()) {
        ssize_t n = read(fd, key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{"cannot read the key file " + file + ": " + Errno()};
        if (n == 0) break;
        got += std::size_t(n);
    }
    unsigned char extra = 0;
    // The extra read must return 0, the end of the file: a 33-byte file fills the 32-byte key but
    // yields one more byte and is refused.
    if (got != key.size() || read(fd, &extra, 1) != 0)
        return Error{"the key file " + file + " is damaged (it must hold exactly " +
                     std::to_string(key.size()) + " bytes)"};
    return key;
}

Result<Key> OpenKey(const std::string& file) {
    // O_NOFOLLOW makes the open fail if the key file is a symbolic link; O_CLOEXEC keeps the
    // descriptor out of programs started later, such as xdg-open.
    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Error{errno == ENOENT ? "no key file " + file
                                     : "cannot open the key file " + file + ": " + Errno()};
    Result<Key> key = ReadKey(fd, file);
    close(fd);
    return key;
}

/// Writes a new random key to a temporary file and links it into place, so a crash never leaves a short
/// key file and a key another process made first is kept (and used).
Status CreateKey(const std::string& file) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) return Error{"cannot make the folder " + folder.string() + ": " + error.message()};

    // Kept in the key's own folder because a hard link cannot cross file systems; mkstemp replaces
    // the six X's in place.
    std::string temporary = file + ".tmp-XXXXXX";
    int fd = mkstemp(temporary.data()); // mode 0600
    if (fd < 0) return Error{"cannot write the key file " + file + ": " + Errno()};
    Key key{};
    randombytes_buf(key.data(), key.size());
    // fsync comes before the link, so the final name appears only after the content has been
    // flushed.
    bool written = fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                   write(fd, key.data(), key.size()) == ssize_t(key.size()) && fsync(fd) == 0;
    sodium_memzero(key.data(), key.size());
    std::string why = written ? "" : Errno();
    close(fd);
    // Unlike rename, link never replaces an existing file. EEXIST therefore means another process
    // was first, which counts as success: TheKey then reads that process's key.
    if (written && link(temporary.c_str(), file.c_str()) != 0 && errno != EEXIST) {
        written = false;
        why = Errno();
    }
    // Removes only the temporary name; after a successful link the data lives on under the key
    // file's name.
    unlink(temporary.c_str());
    if (!written) return Error{"cannot write the key file " + file + ": " + why};
    return {};
}

/// The installation's key; made on first use when `create` is set.
Result<const Key*> TheKey(bool create) {
    // Repeated calls are fine: sodium_init returns 1 when already initialised, and only a negative
    // value is a failure.
    if (sodium_init() < 0) return Error{"the cryptography library could not be started"};
    const std::string file = SecureStorage::KeyFile();
    // The pointer leads into the shared cache, so callers use it at once: a later SetKeyDirectory
    // or reload overwrites the key behind it.
    if (cache.valid && cache.file == file) return &cache.key;
    cache.valid = false;
    Result<Key> key = OpenKey(file);
    // A key is made only when the file is absent. One that exists but was refused, for its mode or
    // size, is left alone and reported, since a new key could not open values sealed with the old
    // one.
    if (!key && create && access(file.c_str(), F_OK) != 0 && errno == ENOENT) {
        Status made = CreateKey(file);
        if (!made) return Error{made.error()};
        key = OpenKey(file);
    }
    if (!key) return Error{key.error()};
    cache.file = file;
    cache.key = *key;
    sodium_memzero(key->data(), key->size());
    cache.valid = true;
    return &cache.key;
}

} // namespace

void SecureStorage::SetKeyDirectory(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    keyDirectory = std::move(directory);
    cache.valid = false; // a key file replaced on disk is read again too
    sodium_memzero(cache.key.data(), cache.key.size());
}

std::string SecureStorage::KeyFile() {
    const std::string folder =
        keyDirectory.empty() ? Environment::XdgDirectory("XDG_DATA_HOME", ".local/share") : keyDirectory;
    return folder + "/secure.key";
}

bool SecureStorage::IsProtected(std::string_view text) {
    // substr stops at the end of a shorter text, so "v1" or "" simply compares unequal. What
    // follows the prefix is not checked here.
    return text.substr(0, prefix.size()) == prefix;
}

Result<std::string> SecureStorage::Protect(std::string_view plain) {
    Result<const Key*> key = TheKey(/*create=*/true);
    if (!key) return Error{key.error()};
    // Layout: nonce (24 bytes), then authentication tag (16), then ciphertext as long as the text.
    // Five bytes of text make 45, which is 60 base64 characters, or 63 with the prefix.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    unsigned char* nonce = sealed.data();
    // A nonce must not repeat under the same key, so each call draws a new one; sealing the same
    // text twice gives different results. It need not be secret and is stored for Unprotect.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          (*key)->data());
    std::string text(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length includes a terminating NUL (61 for 45 bytes), which is cut off here.
    text.resize(std::strlen(text.c_str()));
    return std::string(prefix) + text;
}

Result<std::string> SecureStorage::Unprotect(std::string_view protectedText) {
    if (!IsProtected(protectedText)) return Error{"the text is not a protected value"};
    std::string_view encoded = protectedText.substr(prefix.size());
    // An upper bound, with 3 bytes to spare for the rounded-down division: 60 characters give 48
    // for 45 decoded bytes.
    std::vector<unsigned char> sealed(encoded.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // With an end pointer given, decoding stops at the first foreign character without failing, so
    // `end` must be compared too. The minimum length keeps the subtractions below from wrapping
    // around; exactly 40 bytes is a sealed empty text.
    if (sodium_base642bin(sealed.data(), sealed.size(), encoded.data(), encoded.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != encoded.data() + encoded.size() ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return Error{"the protected value is damaged"};
    // No key is made here, as a fresh one could not open a value that already exists.
    Result<const Key*> key = TheKey(/*create=*/false);
    if (!key) return Error{"the protected value cannot be opened: " + key.error()};
    const unsigned char* nonce = sealed.data();
    const std::size_t boxLength = length - crypto_secretbox_NONCEBYTES;
    std::string plain(boxLength - crypto_secretbox_MACBYTES, '\0');
    // The tag is verified before any text is returned. A changed value and a wrong key fail alike,
    // so one message names both.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, boxLength, nonce,
                                   (*key)->data()) != 0)
        return Error{"the protected value was changed or protected with another installation's key"};
    return plain;
}

} // namespace platform
