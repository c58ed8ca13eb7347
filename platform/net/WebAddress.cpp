/*
 * Checks an address from left to right and returns the first problem found as an Error whose text
 * continues a sentence. The address is cut at "://" into scheme and rest, the rest at the first
 * '/', '?' or '#' into authority and path, and the authority into host and port. Each cut relies
 * on the checks before it, so their order matters. Nothing is looked up or contacted.
 */
#include "platform/net/WebAddress.h"

#include <string>

namespace platform {
namespace {
// Changes ASCII letters only, independent of the locale, so "HTTPS" passes the scheme test.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

bool HostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}
} // namespace

Status CheckWebAddress(std::string_view address) {
    constexpr const char* shape = " (it should look like https://host/path or http://host:port)";
    if (address.empty()) return Error{std::string("is empty") + shape};
    // A separator at position 0 means the scheme is empty, as in "://host".
    const std::size_t separator = address.find("://");
    if (separator == std::string_view::npos || separator == 0)
        return Error{std::string("is not a web address") + shape};
    const std::string scheme = Lower(address.substr(0, separator));
    if (scheme != "http" && scheme != "https")
        return Error{"uses the scheme " + scheme + ", but the game speaks only http and https"};
    for (char c : address)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            return Error{std::string("contains white space") + shape};

    std::string_view rest = address.substr(separator + 3);
    // Without a path, end is npos and substr takes everything that is left.
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // Only the authority is searched, so an '@' in the path is accepted.
    if (authority.find('@') != std::string_view::npos)
        return Error{"holds a user name or password, which the game never sends in an address"};
    std::string_view host = authority, port;
    bool hasPort = false;
    // IPv6 hosts contain colons, so the brackets have to be resolved before a port is looked for.
    // "[::1]:8787" gives the host "::1", after = ":8787" and the port "8787".
    if (authority.starts_with('[')) { // [IPv6]
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return Error{std::string("has an unclosed [ in its host") + shape};
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            return Error{std::string("has text after its host") + shape};
        hasPort = !after.empty();
        if (hasPort) port = after.substr(1);
        for (char c : host)
            if (!(c == ':' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                  (c >= 'A' && c <= 'F')))
                return Error{"has the host [" + std::string(host) + "], which is not an IPv6 address"};
    } else {
        // Splits at the first colon; in "host:1:2" the port becomes "1:2" and fails the digit test
        // below.
        if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            hasPort = true;
        }
        for (char c : host)
            if (!HostChar(c))
                return Error{"has the host " + std::string(host) + ", which is not a host name"};
    }
    if (host.empty()) return Error{std::string("names no host") + shape};
    if (hasPort) {
        int value = 0;
        // Five digits at most keep value at 99999 or less, so it cannot overflow. A colon with
        // nothing after it counts as a bad port.
        bool digits = !port.empty() && port.size() <= 5;
        for (char c : port) {
            digits = digits && c >= '0' && c <= '9';
            if (digits) value = value * 10 + (c - '0');
        }
        if (!digits || value < 1 || value > 65535)
            return Error{"has the port \"" + std::string(port) + "\", which is not a number from 1 to 65535"};
    }
    if (address.substr(separator + 3 + authority.size()).find_first_of("?#") != std::string_view::npos)
        return Error{"has a ? or # part, which cannot go before the page names the game adds"};
    return {};
}

} // namespace platform
