// The account service's replies: a sign-in's "nick\tid" and a reply read as an account id.
#include "fuzz/FuzzCommon.h"
#include "game/online/account/SignInResponseData.h"
#include "game/online/web/Response.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Common::Server::Web::Response response(zarn_fuzz::AsText(data, size));
    (void)response.Int();
    (void)response.IsFalse();
    const Common::Account::SignInResponseData signIn(response);
    zarn_fuzz::Check(signIn.nick.size() <= size, "the nick is a part of the reply");
    return 0;
}
