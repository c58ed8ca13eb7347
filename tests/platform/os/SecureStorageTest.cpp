// SecureStorage: protected texts open only unchanged and with the key of the installation that made them.
#include "platform/os/SecureStorage.h"

#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::SecureStorage;

namespace {

// Seals and opens short texts with a key kept in a temporary folder, and damages the text, the key
// file or its mode to see the call refused. The key directory is static state of SecureStorage, so
// the fixture sets it before each test and resets it afterwards. The first Protect in a directory
// without a key makes one, which several tests rely on before they touch the file.
class SecureStorageTest : public ::testing::Test {
protected:
    void SetUp() override { SecureStorage::SetKeyDirectory(folder / "profile"); }
    void TearDown() override { SecureStorage::SetKeyDirectory(""); }
    TempDir folder;
};

TEST_F(SecureStorageTest, RoundTripsAnyTextWithAFreshNonceEachTime) {
    // The third text is built with an explicit length because a constructor taking only the
    // pointer would stop at the NUL.
    for (std::string plain : {std::string("hunter2"), std::string(), std::string("zażółć\0\n:v1:", 13)}) {
        auto first = SecureStorage::Protect(plain);
        auto second = SecureStorage::Protect(plain);
        ASSERT_TRUE(first.ok()) << first.error();
        ASSERT_TRUE(second.ok());
        EXPECT_TRUE(SecureStorage::IsProtected(*first));
        EXPECT_NE(*first, *second) << "the same nonce was used twice";
        // Searching for an empty string succeeds at position 0, so the empty text is replaced by a
        // byte that must not occur in the sealed form.
        EXPECT_EQ(first->find(plain.empty() ? "\x01" : plain), std::string::npos);
        auto opened = SecureStorage::Unprotect(*first);
        ASSERT_TRUE(opened.ok()) << opened.error();
        EXPECT_EQ(*opened, plain);
    }
    EXPECT_FALSE(SecureStorage::IsProtected("hunter2")); // a saved value in the old plain form
}

TEST_F(SecureStorageTest, KeyFileIsMadeOwnerOnly) {
    ASSERT_TRUE(SecureStorage::Protect("x").ok());
    struct stat info {};
    ASSERT_EQ(stat(SecureStorage::KeyFile().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST_F(SecureStorageTest, ChangedOrMalformedTextFails) {
    auto sealed = SecureStorage::Protect("hunter2");
    ASSERT_TRUE(sealed.ok());
    std::string flipped = *sealed;
    // Choosing between two letters guarantees a real change: an A becomes B, anything else becomes
    // A.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    for (const std::string& text : {flipped, sealed->substr(0, sealed->size() - 4), std::string("v1:"),
                                    std::string("v1:!!!!"), std::string("hunter2")})
        EXPECT_FALSE(SecureStorage::Unprotect(text).ok()) << text;
}

TEST_F(SecureStorageTest, AnotherInstallationsKeyCannotOpen) {
    auto sealed = SecureStorage::Protect("hunter2");
    ASSERT_TRUE(sealed.ok());
    SecureStorage::SetKeyDirectory(folder / "other");
    // Without a key in the second directory, Unprotect could fail merely for lack of one, not
    // because the key differs.
    ASSERT_TRUE(SecureStorage::Protect("y").ok()); // makes the other key
    auto opened = SecureStorage::Unprotect(*sealed);
    EXPECT_FALSE(opened.ok());
    EXPECT_FALSE(opened.error().empty());
}

TEST_F(SecureStorageTest, RefusesAKeyFileOthersCanRead) {
    ASSERT_TRUE(SecureStorage::Protect("x").ok());
    const std::string file = SecureStorage::KeyFile();
    chmod(file.c_str(), 0644);
    SecureStorage::SetKeyDirectory(folder / "profile"); // read the file afresh
    auto sealed = SecureStorage::Protect("x");
    EXPECT_FALSE(sealed.ok());
    EXPECT_NE(sealed.error().find(file), std::string::npos) << sealed.error();
    EXPECT_NE(sealed.error().find("0644"), std::string::npos) << sealed.error();
}

TEST_F(SecureStorageTest, RefusesADamagedKeyFileInsteadOfReplacingIt) {
    // No Protect has run yet, so the folder must be made here; ofstream does not create
    // directories.
    std::filesystem::create_directories(folder / "profile");
    const std::string file = SecureStorage::KeyFile();
    std::ofstream(file) << "short";
    // Owner-only mode leaves the length as the reason for refusal, not the permissions.
    chmod(file.c_str(), 0600);
    auto sealed = SecureStorage::Protect("x");
    EXPECT_FALSE(sealed.ok());
    EXPECT_EQ(std::filesystem::file_size(file), 5u) << "a damaged key was overwritten";
}

} // namespace
