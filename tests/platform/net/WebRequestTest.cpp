// WebRequest against a real HTTP server on 127.0.0.1, driven by PumpAll as the frame loop drives it.
#include "platform/net/WebRequest.h"

#include "platform/os/Log.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using platform::WebRequest;
using platform::WWWForm;
using State = WebRequest::State;

namespace {

/// A server on an ephemeral loopback port with the pages the tests post to.
class TestServer {
public:
    TestServer() {
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            params = req.params;
            rawBody = req.body;
            res.set_content("<!--START-->ok<!--END-->", "text/html");
        });
        server.Post("/status", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.get_param_value("code"));
            if (res.status == 302) res.set_header("Location", "/landing");
            res.set_content("status page", "text/plain");
        });
        server.Post("/landing", [this](const httplib::Request&, httplib::Response& res) {
            ++landings;
            res.set_content("landed", "text/plain");
        });
        server.Post("/hang", [this](const httplib::Request&, httplib::Response& res) {
            ++hangs;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            res.set_content("late", "text/plain");
        });
        server.Post("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(WebRequest::maxResponseBytes + 1, 'x'), "text/plain");
        });
        server.Post("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No length up front: the limit must hold while the body streams in.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset > WebRequest::maxResponseBytes) {
                    sink.done();
                    return true;
                }
                std::string block(64 * 1024, 'y');
                return sink.write(block.data(), block.size());
            });
        });
        server.set_keep_alive_max_count(1); // closes each connection, so stop() need not wait for idle ones
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) // stop() before the loop runs would be lost
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        release = true;
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return "http://" + host + ":" + std::to_string(port) + path;
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    httplib::Params params;
    std::string rawBody;
    std::atomic<int> landings{0};
    std::atomic<int> hangs{0};
    std::atomic<bool> release{false};
};

/// Pumps like the frame loop until the request ends; the limit only stops a broken test from hanging.
void PumpUntilDone(const WebRequest& request) {
    for (int frame = 0; frame < 5000 && !request.isDone(); ++frame) {
        WebRequest::PumpAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Log::SetQuiet(true); }
    void TearDown() override {
        WebRequest::AbortAll();
        platform::Log::SetQuiet(false);
    }
    TestServer server;
};

TEST_F(WebRequestTest, FieldsArriveDecodedExactlyAndInOrder) {
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"hash", "0123abcd"},
        {"name", "Zażółć gęślą"}, // UTF-8 with a space
        {"a&b=c", "x+y%z & w=v"}, // the form's own syntax in names and values
        {"empty", ""},
        {"long", std::string(6000, 'q')}, // more than one packet (the server takes forms up to 8 KB)
    };
    WWWForm form;
    for (const auto& [name, value] : fields)
        form.AddField(name, value);

    auto request = WebRequest::Post(server.Url("/echo"), form);
    PumpUntilDone(*request);

    ASSERT_EQ(request->state(), State::Done) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "<!--START-->ok<!--END-->");
    EXPECT_EQ(request->error(), "");
    EXPECT_FLOAT_EQ(request->uploadProgress(), 1.0f);
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);

    std::lock_guard lock(server.mutex);
    EXPECT_EQ(server.rawBody, form.Encode());
    for (const auto& [name, value] : fields) {
        auto found = server.params.find(name);
        ASSERT_NE(found, server.params.end()) << name;
        EXPECT_EQ(found->second, value) << name;
    }
}

TEST_F(WebRequestTest, LocalhostByNameIsAllowedOverHttp) {
    auto request = WebRequest::Post(server.Url("/echo", "localhost"), WWWForm());
    PumpUntilDone(*request);
    EXPECT_EQ(request->state(), State::Done) << request->error();
}

TEST_F(WebRequestTest, HttpErrorStatusFailsNamingTheStatus) {
    for (const char* code : {"404", "500", "302"}) {
        WWWForm form;
        form.AddField("code", code);
        auto request = WebRequest::Post(server.Url("/status"), form);
        PumpUntilDone(*request);
        EXPECT_EQ(request->state(), State::Failed) << code;
        EXPECT_EQ(request->responseCode(), std::stol(code));
        EXPECT_NE(request->error().find(code), std::string::npos) << request->error();
    }
    EXPECT_EQ(server.landings, 0) << "a redirect was followed";
}

TEST_F(WebRequestTest, OversizedReplyFails) {
    for (const char* page : {"/huge", "/huge-chunked"}) {
        auto request = WebRequest::Post(server.Url(page), WWWForm());
        PumpUntilDone(*request);
        EXPECT_EQ(request->state(), State::Failed) << page;
        EXPECT_NE(request->error().find("larger than"), std::string::npos) << request->error();
        EXPECT_LE(request->text().size(), WebRequest::maxResponseBytes);
    }
}

TEST_F(WebRequestTest, UnansweredRequestStaysInProgressUntilAborted) {
    auto request = WebRequest::Post(server.Url("/hang"), WWWForm());
    for (int frame = 0; frame < 2000 && server.hangs == 0; ++frame) {
        WebRequest::PumpAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.hangs, 1);
    for (int frame = 0; frame < 20; ++frame)
        WebRequest::PumpAll();
    EXPECT_EQ(request->state(), State::InProgress);
    EXPECT_FALSE(request->isDone());

    request->Abort();
    EXPECT_EQ(request->state(), State::Aborted);
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->error().empty());
    server.release = true; // the late reply must not revive the request
    for (int frame = 0; frame < 20; ++frame) {
        WebRequest::PumpAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(request->state(), State::Aborted);
    EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, AbortAllEndsEveryRequestInProgress) {
    auto first = WebRequest::Post(server.Url("/hang"), WWWForm());
    auto second = WebRequest::Post(server.Url("/hang"), WWWForm());
    WebRequest::AbortAll();
    EXPECT_EQ(first->state(), State::Aborted);
    EXPECT_EQ(second->state(), State::Aborted);
    first->Abort(); // a second abort changes nothing
    EXPECT_EQ(first->state(), State::Aborted);
}

TEST_F(WebRequestTest, TransportFailuresFailWithAMessage) {
    // A bound but never listening socket refuses connections on a port nobody else can take meanwhile.
    int closed = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(closed, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(closed, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string closedPort = std::to_string(ntohs(address.sin_port));

    struct Case {
        std::string url;
        const char* says;
    } cases[] = {
        {"http://127.0.0.1:" + closedPort + "/", "refused"},
        {"https://127.0.0.1:" + std::to_string(server.port) + "/echo", "TLS"}, // the server speaks plain http
    };
    for (const Case& c : cases) {
        auto request = WebRequest::Post(c.url, WWWForm());
        PumpUntilDone(*request);
        EXPECT_EQ(request->state(), State::Failed) << c.url;
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_NE(request->error().find(c.says), std::string::npos) << request->error();
    }
    close(closed);
}

TEST_F(WebRequestTest, PlainHttpBeyondLoopbackIsRefusedWithoutConnecting) {
    const char* refused[] = {
        "http://example.com/Zarn.php",
        "http://127.0.0.1.example.com/", // looks like loopback, is not
        "http://10.0.0.1/",
        "http://[::2]/",
        "ftp://127.0.0.1/",
        "not an address",
    };
    for (const char* url : refused) {
        auto request = WebRequest::Post(url, WWWForm());
        EXPECT_EQ(request->state(), State::Failed) << url; // at once, before any pump
        EXPECT_FALSE(request->error().empty()) << url;
    }
    auto request = WebRequest::Post("http://example.com/", WWWForm());
    EXPECT_NE(request->error().find("https://"), std::string::npos) << request->error();
}

TEST(WebRequestTls, UntrustedCertificateFailsBeforeTheFormIsSent) {
    std::string folder = (std::filesystem::temp_directory_path() / "zarn-net-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string cert = folder + "/cert.pem", key = folder + "/key.pem";
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "no openssl program to make a test certificate";
    }
    platform::Log::SetQuiet(true);
    // A certificate that names the host but that no authority signed: only verification can refuse it.
    httplib::SSLServer server(cert.c_str(), key.c_str());
    std::atomic<int> posts{0};
    server.Post("/echo", [&](const httplib::Request&, httplib::Response& res) {
        ++posts;
        res.set_content("<!--START-->ok<!--END-->", "text/html");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    WWWForm form;
    form.AddField("password", "hunter2");
    auto request = WebRequest::Post("https://127.0.0.1:" + std::to_string(port) + "/echo", form);
    PumpUntilDone(*request);
    EXPECT_EQ(request->state(), State::Failed);
    EXPECT_NE(request->error().find("TLS"), std::string::npos) << request->error();
    EXPECT_EQ(posts, 0);

    server.stop();
    thread.join();
    platform::Log::SetQuiet(false);
    std::filesystem::remove_all(folder);
}

} // namespace
