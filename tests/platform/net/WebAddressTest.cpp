// The web service's base address: what the game can send requests to, and why the rest cannot serve.
#include "platform/net/WebAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, UsableAddressesPass) {
    for (const char* address : {"http://127.0.0.1:8787", "https://zarn.example.com/Develop", "HTTP://Host",
                                "http://[::1]:8787", "https://a-b.example.com:443/x/y", "http://localhost/"})
        EXPECT_TRUE(platform::CheckWebAddress(address)) << address;
}

TEST(WebAddress, UnusableAddressesSayWhy) {
    struct Case {
        const char* address;
        const char* reason; // the start of the error
    };
    const Case cases[] = {
        {"", "is empty"},
        {"127.0.0.1:8787", "is not a web address"},
        {"zarn.example.com", "is not a web address"},
        {"://host", "is not a web address"},
        {"ftp://host/x", "uses the scheme ftp"},
        {"file:///tmp/x", "uses the scheme file"},
        {"http://", "names no host"},
        {"http:///Develop", "names no host"},
        {"http://:8787", "names no host"},
        {"http://host:port", "has the port \"port\""},
        {"http://host:0", "has the port \"0\""},
        {"http://host:65536", "has the port \"65536\""},
        {"http://host:", "has the port \"\""},
        {"http://ho st", "contains white space"},
        {"http://host name/x", "contains white space"},
        {"http://user:secret@host", "holds a user name"},
        {"http://ho$t", "has the host ho$t"},
        {"http://[::1", "has an unclosed ["},
        {"http://[zz]:80", "has the host [zz]"},
        {"http://[::1]x", "has text after its host"},
        {"http://host/x?key=1", "has a ? or # part"},
    };
    for (const Case& c : cases) {
        const platform::Status checked = platform::CheckWebAddress(c.address);
        ASSERT_FALSE(checked) << c.address;
        EXPECT_EQ(checked.error().rfind(c.reason, 0), 0u) << c.address << ": " << checked.error();
    }
}

} // namespace
