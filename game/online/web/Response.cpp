// Response: reading the reply as a number.
#include "game/online/web/Response.h"

namespace Common::Server::Web {

std::optional<int> Response::Int() const {
    const std::size_t first = !text.empty() && text.front() == '-' ? 1 : 0;
    if (first >= text.size() || text[first] < '0' || text[first] > '9') return std::nullopt;
    ::Parser parser(text);
    return parser.Int();
}

} // namespace Common::Server::Web
