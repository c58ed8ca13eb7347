// HttpServer: bounded HTTP/1.1 request reading on Boost.Beast and Asio.
//
// Every connection is a chain of asynchronous steps on its own strand; no thread waits on a socket, so
// idle and slow connections cost a few kilobytes each and never hold an event thread. The steps:
//   wait for the first byte (idle time-out) -> read the header (request deadline starts, byte and field
//   limits) -> check length, encoding and method -> read exactly Content-Length body bytes (same
//   deadline) -> hand the request over -> write the reply -> next request or close.
#include "server/HttpServer.h"

#include "platform/os/Log.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct HttpServer::State {
    State(HttpLimits limits, Handler handler, Refusal refusal, std::vector<std::string> trusted)
        : limits(limits), handler(std::move(handler)), refusal(std::move(refusal)),
          trustedProxies(std::move(trusted)) {
        io.emplace();
        acceptor.emplace(*io);
        retryTimer.emplace(*io);
    }
    // The event loop goes first, and with it every session it still holds, while the counts the
    // sessions leave are still there.
    ~State() {
        retryTimer.reset();
        acceptor.reset();
        io.reset();
    }

    HttpLimits limits;
    Handler handler;
    Refusal refusal;
    std::vector<std::string> trustedProxies;
    std::optional<asio::ssl::context> tls;
    std::optional<asio::io_context> io;
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> retryTimer;

    std::mutex countMutex;
    std::map<std::string, int> perAddress;
    int open = 0;

    bool Trusted(const std::string& address) const {
        for (const auto& proxy : trustedProxies)
            if (proxy == address) return true;
        return false;
    }
    // Counts a new connection; false when it would pass a cap (the caller closes it).
    bool Admit(const std::string& address) {
        std::lock_guard lock(countMutex);
        if (open >= limits.maxConnections) return false;
        int& mine = perAddress[address];
        if (!Trusted(address) && mine >= limits.connectionsPerAddress) {
            if (mine == 0) perAddress.erase(address);
            return false;
        }
        ++mine;
        ++open;
        return true;
    }
    void Leave(const std::string& address) {
        std::lock_guard lock(countMutex);
        --open;
        auto found = perAddress.find(address);
        if (found != perAddress.end() && --found->second <= 0) perAddress.erase(found);
    }

    void Accept();
};

namespace {

// A refused request's bytes are read and dropped for at most this long and this much, so that the
// client gets to read the refusal instead of a reset connection.
constexpr std::size_t drainBytes = 8 << 20;

template <class Stream> auto& Lowest(Stream& stream) {
    return beast::get_lowest_layer(stream);
}

// The last address of X-Forwarded-For: the one the trusted proxy itself appended.
std::string ForwardedFor(std::string_view header) {
    auto comma = header.rfind(',');
    std::string_view last = comma == std::string_view::npos ? header : header.substr(comma + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t'))
        last.remove_prefix(1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t'))
        last.remove_suffix(1);
    if (last.empty() || last.size() > 64) return {};
    for (char c : last)
        if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == '.' || c == ':')) return {};
    return std::string(last);
}

template <class Stream> class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    Session(HttpServer::State& owner, Stream connection, std::string address)
        : state(&owner), stream(std::move(connection)), peer(std::move(address)),
          buffer(owner.limits.maxHeaderBytes + owner.limits.maxBodyBytes + 4096) {}
    ~Session() { state->Leave(peer); }

    void Start() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            WaitForRequest();
        } else {
            Lowest(stream).expires_after(state->limits.requestTimeout);
            stream.async_handshake(asio::ssl::stream_base::server,
                                   [self = this->shared_from_this()](beast::error_code ec) {
                                       if (!ec) self->WaitForRequest();
                                   });
        }
    }

private:
    void WaitForRequest() {
        if (buffer.size() > 0) return ReadHeader(); // the next request is already here
        Lowest(stream).expires_after(state->limits.idleTimeout);
        stream.async_read_some(buffer.prepare(1024),
                               [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
                                   if (ec) return; // closed, or idle too long: the session ends
                                   self->buffer.commit(n);
                                   self->ReadHeader();
                               });
    }

    void ReadHeader() {
        // The deadline covers the whole request, header and body, from its first byte.
        Lowest(stream).expires_after(state->limits.requestTimeout);
        parser.emplace();
        parser->header_limit(static_cast<std::uint32_t>(state->limits.maxHeaderBytes));
        parser->body_limit(state->limits.maxBodyBytes);
        http::async_read_header(
            stream, buffer, *parser,
            [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        if (ec == http::error::header_limit || ec == http::error::body_limit ||
            ec == http::error::buffer_overflow)
            return Refuse("The request is too large");
        if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == asio::error::eof ||
            ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
            return;
        if (ec) return Refuse("Bad request");
        const auto& request = parser->get();
        std::size_t fields = 0;
        for (auto it = request.begin(); it != request.end(); ++it)
            ++fields;
        if (fields > state->limits.maxHeaderFields) return Refuse("The request is too large");
        // Bodies are taken only as they are: no chunks (which have no length up front) and no
        // compression (a few bytes can unpack to gigabytes).
        if (request.find(http::field::transfer_encoding) != request.end())
            return Refuse("Transfer-Encoding is not accepted");
        if (request.find(http::field::content_encoding) != request.end())
            return Refuse("Content-Encoding is not accepted");
        const bool post = request.method() == http::verb::post;
        if (!post && request.method() != http::verb::get) return Refuse("Unknown page");
        auto length = parser->content_length();
        if (post && !length) return Refuse("The request needs a Content-Length");
        if (length && *length > state->limits.maxBodyBytes) return Refuse("The request is too large");
        if (!post && length && *length > 0) return Refuse("Bad request");
        if (post && beast::iequals(request[http::field::expect], "100-continue")) {
            auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
            return http::async_write(
                stream, *interim,
                [self = this->shared_from_this(), interim](beast::error_code e, std::size_t) {
                    if (!e) self->ReadBody();
                });
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream, buffer, *parser,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec == http::error::body_limit)
                                 return self->Refuse("The request is too large");
                             if (ec) return; // time-out or a broken connection
                             self->Dispatch();
                         });
    }

    void Dispatch() {
        auto& message = parser->get();
        HttpRequest request;
        request.method = std::string(message.method_string());
        std::string_view target(message.target().data(), message.target().size());
        auto mark = target.find('?');
        request.path = std::string(target.substr(0, mark));
        if (mark != std::string_view::npos) request.query = std::string(target.substr(mark + 1));
        request.contentType = std::string(message[http::field::content_type]);
        request.body = std::move(message.body());
        request.address = peer;
        if (state->Trusted(peer)) {
            auto forwarded = message["X-Forwarded-For"];
            std::string client = ForwardedFor(std::string_view(forwarded.data(), forwarded.size()));
            if (!client.empty()) request.address = client;
        }
        keepAlive = message.keep_alive() && ++served < state->limits.keepAliveRequests;
        Lowest(stream).expires_never(); // the pages have their own bounds
        auto executor = stream.get_executor();
        state->handler(std::move(request), [self = this->shared_from_this(), executor](HttpReply reply) {
            asio::post(executor,
                       [self, reply = std::move(reply)]() mutable { self->Write(std::move(reply)); });
        });
    }

    void Write(HttpReply reply, bool refused = false) {
        response.emplace(static_cast<http::status>(reply.status), 11);
        response->set(http::field::content_type, reply.contentType);
        if (reply.retryAfterSeconds > 0)
            response->set(http::field::retry_after, std::to_string(reply.retryAfterSeconds));
        for (const auto& [name, value] : reply.headers)
            response->set(name, value);
        response->body() = std::move(reply.body);
        response->keep_alive(keepAlive && !refused);
        response->prepare_payload();
        Lowest(stream).expires_after(state->limits.requestTimeout);
        http::async_write(stream, *response,
                          [self = this->shared_from_this(), refused](beast::error_code ec, std::size_t) {
                              if (ec) return;
                              if (refused) return self->Drain();
                              if (!self->response->keep_alive()) return self->Close();
                              self->response.reset();
                              self->parser.reset();
                              self->WaitForRequest();
                          });
    }

    // A request refused before its body was read: the refusal goes out and the connection closes.
    void Refuse(const std::string& message) {
        keepAlive = false;
        Write(state->refusal(message), true);
    }

    // After a refusal, what the client still sends is read and dropped (never kept), within the
    // request deadline and a byte budget, so that its kernel does not reset the connection before it
    // has read the reply.
    void Drain() {
        beast::error_code ignored;
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>)
            Lowest(stream).socket().shutdown(tcp::socket::shutdown_send, ignored);
        buffer.consume(buffer.size());
        DrainMore();
    }
    void DrainMore() {
        if (drained >= drainBytes) return Close();
        stream.async_read_some(asio::buffer(scratch),
                               [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
                                   if (ec) return self->Close();
                                   self->drained += n;
                                   self->DrainMore();
                               });
    }

    void Close() {
        beast::error_code ignored;
        Lowest(stream).socket().shutdown(tcp::socket::shutdown_both, ignored);
        Lowest(stream).close();
    }

    HttpServer::State* state; ///< outlives its sessions (it destroys them)
    Stream stream;
    std::string peer;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    std::optional<http::response<http::string_body>> response;
    std::array<char, 4096> scratch{};
    std::size_t drained = 0;
    int served = 0;
    bool keepAlive = false;
};

} // namespace

void HttpServer::State::Accept() {
    acceptor->async_accept(asio::make_strand(*io), [self = this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (ec) {
            // Out of descriptors or memory: wait a little instead of spinning on the error.
            platform::Log::Warning("zarn-server: accept failed: " + ec.message());
            self->retryTimer->expires_after(std::chrono::milliseconds(100));
            self->retryTimer->async_wait([self](beast::error_code e) {
                if (!e) self->Accept();
            });
            return;
        }
        beast::error_code peerError;
        auto endpoint = socket.remote_endpoint(peerError);
        std::string peer = peerError ? std::string() : endpoint.address().to_string();
        if (!peerError && self->Admit(peer)) {
            socket.set_option(tcp::no_delay(true), peerError);
            if (self->tls) {
                using TlsStream = beast::ssl_stream<beast::tcp_stream>;
                std::make_shared<Session<TlsStream>>(
                    *self, TlsStream(beast::tcp_stream(std::move(socket)), *self->tls), peer)
                    ->Start();
            } else {
                std::make_shared<Session<beast::tcp_stream>>(*self, beast::tcp_stream(std::move(socket)),
                                                             peer)
                    ->Start();
            }
        } else {
            socket.close(peerError); // over a cap: closed at once, costing nothing more
        }
        self->Accept();
    });
}

HttpServer::HttpServer(HttpLimits limits, Handler handler, Refusal refusal,
                       std::vector<std::string> trustedProxies)
    : state(std::make_unique<State>(limits, std::move(handler), std::move(refusal),
                                    std::move(trustedProxies))) {}

HttpServer::~HttpServer() {
    Stop();
}

platform::Status HttpServer::UseTls(const std::string& certFile, const std::string& keyFile) {
    try {
        asio::ssl::context context(asio::ssl::context::tls_server);
        context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                            asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                            asio::ssl::context::no_tlsv1_1);
        context.use_certificate_chain_file(certFile);
        context.use_private_key_file(keyFile, asio::ssl::context::pem);
        state->tls.emplace(std::move(context));
    } catch (const std::exception& e) {
        return platform::Error{"cannot use the TLS certificate " + certFile + " and key " + keyFile + ": " +
                               e.what()};
    }
    return {};
}

platform::Result<int> HttpServer::Listen(const std::string& address, int port) {
    beast::error_code ec;
    auto ip = asio::ip::make_address(address, ec);
    if (ec) return platform::Error{"cannot listen on " + address + ": not an IP address"};
    tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    auto& acceptor = *state->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(state->limits.backlog, ec);
    if (ec)
        return platform::Error{"cannot listen on " + address + ":" + std::to_string(port) + ": " +
                               ec.message()};
    return static_cast<int>(acceptor.local_endpoint().port());
}

void HttpServer::Run(int threads) {
    state->Accept();
    std::vector<std::thread> others;
    for (int i = 1; i < threads; ++i)
        others.emplace_back([s = state.get()] { s->io->run(); });
    state->io->run();
    for (auto& t : others)
        t.join();
}

void HttpServer::Stop() {
    state->io->stop();
}

} // namespace server
