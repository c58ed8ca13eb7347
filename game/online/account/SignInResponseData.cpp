// SignInResponseData: reading the sign-in reply.
#include "game/online/account/SignInResponseData.h"

namespace Common::Account {

SignInResponseData::SignInResponseData(const Server::Web::Response& response) {
    ::Parser parser = response.Parser();
    nick = parser.GetSentence('\t');
    localAccount.id = static_cast<int>(parser.UInt());
}

} // namespace Common::Account
