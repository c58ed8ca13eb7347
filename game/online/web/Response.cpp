// Response: reading the reply as a number.
#include "game/online/web/Response.h"

namespace Common::Server::Web {

int Response::Int() const {
    if (text.empty()) return 0;
    ::Parser parser(text);
    return parser.Int();
}

} // namespace Common::Server::Web
