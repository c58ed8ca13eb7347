// zarn-server: the reference web service for the game's accounts and score tables.
#include "platform/os/Log.h"
#include "server/PasswordHash.h"
#include "server/ServerConfig.h"
#include "server/ServerStore.h"
#include "server/WebService.h"

#include <cstdio>
#include <httplib.h>
#include <memory>
#include <signal.h>
#include <thread>

int main(int argc, char** argv) {
    auto config = server::ParseCommandLine(argc, argv);
    if (!config) {
        std::fprintf(stderr, "zarn-server: %s\n%s", config.error().c_str(), server::Usage().c_str());
        return 2;
    }
    if (config->help) {
        std::fputs(server::Usage().c_str(), stdout);
        return 0;
    }
    auto key = server::LoadClientKey(*config);
    if (!key) {
        std::fprintf(stderr, "zarn-server: %s\n", key.error().c_str());
        return 2;
    }
    if (!server::InitPasswordHashing()) {
        std::fprintf(stderr, "zarn-server: libsodium cannot start\n");
        return 1;
    }
    auto store = server::ServerStore::Open(config->db);
    if (!store) {
        std::fprintf(stderr, "zarn-server: %s\n", store.error().c_str());
        return 1;
    }

    std::unique_ptr<httplib::Server> http;
    if (!config->tlsCert.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(config->tlsCert.c_str(), config->tlsKey.c_str());
        if (!tls->is_valid()) {
            std::fprintf(stderr, "zarn-server: cannot use the TLS certificate %s and key %s\n",
                         config->tlsCert.c_str(), config->tlsKey.c_str());
            return 1;
        }
        http = std::move(tls);
    } else {
        http = std::make_unique<httplib::Server>();
    }
    server::WebService service(**store, *key, config->base);
    service.Register(*http);

    // SIGINT and SIGTERM stop the server in order; every thread started from here on has them blocked,
    // and one thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    int port = config->port;
    if (port == 0)
        port = http->bind_to_any_port(config->listen);
    else if (!http->bind_to_port(config->listen, port))
        port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "zarn-server: cannot listen on %s:%d\n", config->listen.c_str(), config->port);
        return 1;
    }
    std::printf("listening on %s:%d\n", config->listen.c_str(), port);
    std::fflush(stdout);

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        http->stop();
    });
    bool served = http->listen_after_bind();
    kill(getpid(), SIGTERM); // wakes the stopper when listening ended by itself
    stopper.join();
    platform::Log::Info("zarn-server: stopped");
    return served ? 0 : 1;
}
