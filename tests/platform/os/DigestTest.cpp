// Md5Hex against the test suite of RFC 1321.
#include "platform/os/Digest.h"

#include <gtest/gtest.h>

namespace {

// Pins Md5Hex to known lowercase hex digests, for text of zero to 80 bytes and for a view with a
// NUL byte inside.
TEST(Digest, Rfc1321Vectors) {
    struct Case {
        std::string_view input;
        std::string_view digest;
    };
    // The 62-byte text leaves no room for MD5's length field in its 64-byte block, so padding
    // spills into a second; 80 bytes fill more than one block with data.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::Md5Hex(c.input), c.digest) << '"' << c.input << '"';
}

TEST(Digest, HashesEmbeddedNulBytes) {
    // A string_view with an embedded NUL must not be cut there.
    using namespace std::string_view_literals;
    // The sv suffix keeps the length at 3; cut at the NUL, both calls would hash the single byte
    // a.
    EXPECT_NE(platform::Md5Hex("a\0b"sv), platform::Md5Hex("a"sv));
    EXPECT_EQ(platform::Md5Hex("a\0b"sv), "70350f6027bce3713f6b76473084309b");
}

} // namespace
