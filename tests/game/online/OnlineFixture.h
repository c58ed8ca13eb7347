// OnlineFixture: a real zarn-server on a free port, a fresh profile, and the game's web component driven
// frame by frame through the real main loop on the real clock (replies arrive in real time).
#pragma once

#include "game/core/Device.h"
#include "game/online/account/MantoAccount.h"
#include "game/online/web/IConnectionController.h"
#include "game/online/web/WebServer.h"
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/os/SecureStorage.h"
#include "platform/os/Settings.h"
#include "tests/game/persistence/ProfileFixture.h"
#include "tests/server/ServerProcess.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace onlinetest {

/// A progress display that writes down what the connection told it.
class Display : public platform::Component, public Common::Server::Web::IConnectionController {
public:
    void CloseConnectionStatus() override { calls.push_back("close"); }
    void ThrowConnectionError(const std::string& error) override { calls.push_back("error:" + error); }
    // Updates are counted apart from the calls, since their number depends on the timing of the
    // transfer and tests compare the calls with an exact list.
    void UpdateConnectionStatus(float progress) override {
        ++updates;
        EXPECT_GE(progress, 0.0f);
        EXPECT_LE(progress, 1.0f);
    }
    std::vector<std::string> calls;
    int updates = 0;
};

/// What a request's callbacks were called with, in order.
struct Outcome {
    // Each callback adds its own word, so comparing the whole list also shows a wrong ending or a
    // second call.
    std::vector<std::string> calls;
    std::string text;
    // True after the first callback of whatever kind, so a wait on it ends on failures too and the
    // test must then look at the calls. The text is filled on completion only.
    bool Ended() const { return !calls.empty(); }
};

class OnlineFixture : public ProfileFixture {
protected:
    // The server process and the game's settings are both given this same key through
    // ZARN_CLIENT_KEY.
    static constexpr const char* clientKey = "k3yOfTheGame";

    void SetUp() override {
        ProfileFixture::SetUp();
        platform::MainLoop::Reset();
        platform::MainLoop::clock = platform::MainLoop::Clock::Real;
        platform::Time::targetFrameRate = 60;
        // Requests are pumped from the main loop, so a test that waits has to keep running frames,
        // as RunUntil does; merely sleeping would bring no replies.
        platform::MainLoop::pollEvents = [] { platform::WebRequest::PumpAll(); };
        // The directory comes from ProfileFixture::SetUp, which therefore has to run first.
        platform::SecureStorage::SetKeyDirectory(dir.string());
        MantoAccount::Reset();
        // Port 0 lets the system choose a free port, so the address can be put together only after
        // the start. The database lies in the test's own directory, which keeps accounts and
        // scores from passing between tests.
        ASSERT_TRUE(server.Start({"--port", "0", "--db", (dir / "server.db").string()},
                                 {{"ZARN_CLIENT_KEY", clientKey}}))
            << server.FirstLine();
        UseAddress("http://127.0.0.1:" + std::to_string(server.Port()));
        setenv("ZARN_CLIENT_KEY", clientKey, 1);
        setenv("ZARN_OFFLINE", "0", 1);
        // The load inside UseAddress ran before the key and the offline switch were set, so the
        // settings are read once more.
        ASSERT_TRUE(platform::Settings::Load().ok());
        // The skip leaves web and display null and returns from this function only. A derived
        // SetUp must check IsSkipped() before it goes on.
        if (!Device::InternetConnection()) GTEST_SKIP() << "this machine has no network interface up";
        web = &platform::GameObject::Create("web").AddComponent<Common::Server::Web::WebServer>();
        display = &platform::GameObject::Create("display").AddComponent<Display>();
    }

    void TearDown() override {
        // Requests still under way are ended first, so none is running while the loop and the
        // account are reset.
        platform::WebRequest::AbortAll();
        platform::MainLoop::Reset();
        MantoAccount::Reset();
        // A static callback outlives the test that set it and could otherwise be called with that
        // test's objects gone.
        MantoAccount::onAccountChanged = nullptr;
        // Environment variables belong to the whole process, so they are removed and the settings
        // read again before another test runs.
        for (const char* name : {"ZARN_WEB_BASE_ADDRESS", "ZARN_CLIENT_KEY", "ZARN_OFFLINE"})
            unsetenv(name);
        (void)platform::Settings::Load();
        platform::SecureStorage::SetKeyDirectory("");
        ProfileFixture::TearDown();
    }

    // Setting the variable is not enough by itself; the settings must be loaded again to take it
    // up. A test can call this later to move the game to another address.
    static void UseAddress(const std::string& address) {
        setenv("ZARN_WEB_BASE_ADDRESS", address.c_str(), 1);
        (void)platform::Settings::Load();
    }

    /// Runs frames until `done` holds or `seconds` of real time have passed; whether it held.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        // The steady clock keeps the limit right even if the system time is changed during the
        // wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // The condition is tested before the time, so one that holds already runs no frame,
            // and one met in the last frame still counts.
            if (std::chrono::steady_clock::now() > end) return false;
            platform::MainLoop::RunFrame();
        }
        return true;
    }

    /// A request whose callbacks write into `outcome`, with the test display when `withDisplay`.
    std::shared_ptr<Common::Server::Web::Request> MakeRequest(Outcome& outcome, bool withDisplay = true) {
        using Common::Server::Web::Request;
        // The callbacks hold a reference to the outcome, so it must live until the request has
        // ended.
        auto onError = [&outcome](const std::string& e) { outcome.calls.push_back("error:" + e); };
        auto request =
            withDisplay
                ? std::make_shared<Request>(
                      [this] { return platform::Ref<Common::Server::Web::IConnectionController>(display); },
                      onError)
                : std::make_shared<Request>(onError);
        request->onFail = [&outcome] { outcome.calls.push_back("fail"); };
        request->onAbort = [&outcome] { outcome.calls.push_back("abort"); };
        // The reply's text is kept so that a test can parse it after the callback has returned.
        request->onComplete = [&outcome](const Common::Server::Web::Response& r) {
            outcome.calls.push_back("complete");
            outcome.text = r.Text();
        };
        return request;
    }

    servertest::ServerProcess server;
    Common::Server::Web::WebServer* web = nullptr;
    Display* display = nullptr;
};

} // namespace onlinetest
