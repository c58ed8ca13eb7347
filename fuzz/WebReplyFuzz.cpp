// A downloaded page: the reply between its markers, then every reader of a reply on what it extracted.
#include "fuzz/FuzzCommon.h"
#include "game/online/account/SignInResponseData.h"
#include "game/online/scores/ScoreTable.h"
#include "game/online/web/Reply.h"
#include "game/online/web/Response.h"

using Common::Server::Web::Reply;
using Common::Server::Web::Response;

// Extracts a reply from arbitrary page bytes, checks the extract, then hands it to the integer,
// score table and sign-in readers, whose results are not checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string downloaded = zarn_fuzz::AsText(data, size);
    const std::string extract = Reply::Extract(downloaded);
    zarn_fuzz::Check(Reply::IsValidUtf8(extract), "an extract is valid UTF-8");
    // The fallback need not occur in the page, so it is accepted separately. An empty extract also
    // passes, because find locates an empty string at 0.
    zarn_fuzz::Check(extract == Reply::fallback || downloaded.find(extract) != std::string::npos,
                     "an extract is the fallback or a part of the page");
    const Response response(extract);
    (void)response.Int();
    (void)ScoreTable::Read(response);
    const Common::Account::SignInResponseData signIn(response);
    (void)signIn.nick;
    return 0;
}
