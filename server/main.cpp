// zarn-server: the reference web service for the game's accounts and score tables.
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "server/HttpServer.h"
#include "server/PasswordHash.h"
#include "server/ServerConfig.h"
#include "server/ServerStore.h"
#include "server/WebService.h"

#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <filesystem>
#include <memory>
#include <signal.h>
#include <sys/resource.h>
#include <thread>

namespace {

// Every open connection is a descriptor: take what the system allows this process.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // An unlimited hard limit becomes 1 << 20 = 1048576, and a larger finite one is cut to that.
    // With a hard limit of 4096 and a soft one of 1024, the soft limit rises to 4096; a soft limit
    // already at or above the wanted value stays as it is.
    rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? 1 << 20 : limit.rlim_max;
    if (wanted > (1 << 20)) wanted = 1 << 20;
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// An unset variable becomes an empty string, because building a std::string from a null pointer is
// undefined.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

// Reads its settings, builds the store, guards, mailer and service, then opens the HTTP front over
// them. A bad command line, client key or score rules end it with 2; libsodium, the store, TLS or
// the listening socket failing ends it with 1.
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
    // SIGINT and SIGTERM stop the server in order; every thread started from here on has them blocked,
    // and one thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    // Comes before the service and the front are built, because libcurl's global set-up may not be
    // thread-safe.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    RaiseDescriptorLimit();

    const std::string maps =
        config->maps.empty()
            ? platform::Environment::ShippedDirectory("ZARN_CONTENT_DIR", "content", "content") + "/maps.json"
            : config->maps;
    auto rules = server::LoadScoreRules(maps);
    if (!rules) {
        std::fprintf(stderr, "zarn-server: %s\n", rules.error().c_str());
        return 2;
    }
    if (rules->provisional)
        platform::Log::Warning(
            "zarn-server: the medal times in " + maps +
            " are provisional; scores under half a platinum time are refused, and these times "
            "may still be far from what players drive");

    auto store = server::OpenStore(config->db);
    if (!store) {
        std::fprintf(stderr, "zarn-server: %s\n", store.error().c_str());
        return 1;
    }
    const bool postgres = config->db.find("://") != std::string::npos;

    server::HttpLimits limits;
    limits.connectionsPerAddress = config->connectionsPerAddress;
    server::ServiceOptions serviceOptions;
    serviceOptions.base = config->base;
    serviceOptions.hashThreads = config->hashThreads;
    serviceOptions.hashQueue = config->hashQueue;
    // storeQueue has no setting here and keeps its default of 4096.
    serviceOptions.storeThreads = config->storeThreads;

    server::AttemptOptions attempts;
    attempts.signInFreeFailures = config->signInFreeFailures;
    attempts.signUpsPerHour = config->signUpsPerHour;
    attempts.resetsPerHour = config->resetsPerHour;
    attempts.scoresPerMinute = config->scoresPerMinute;
    attempts.scoresPerMinuteAddress = config->scoresPerMinuteAddress;
    server::Guards guards(attempts);

    server::MailOptions mailOptions;
    mailOptions.smtpUrl = config->smtpUrl;
    mailOptions.from = config->mailFrom;
    mailOptions.user = EnvironmentValue("ZARN_SMTP_USER");
    mailOptions.password = EnvironmentValue("ZARN_SMTP_PASSWORD");
    // A file store at data/zarn.db spools to data/mail. A database address containing "://" has no
    // folder to share, so the spool is zarn-mail under the working directory.
    mailOptions.spoolDir = !config->mailSpool.empty() ? config->mailSpool
                           : postgres                 ? std::string("zarn-mail")
                                      : (std::filesystem::path(config->db).parent_path() / "mail").string();
    server::Mailer mailer(mailOptions);

    server::AccountOptions accountOptions;
    accountOptions.signInLifetime = std::chrono::hours(config->signInHours);
    // Holds the addresses of locals, so these must be declared before the service and outlive it.
    // This is also how publicAddress, filled in further down, still reaches the pages.
    server::PageServices services{store->get(), &guards, &mailer, &*rules, &accountOptions};
    server::WebService service(services, *key, serviceOptions);
    auto http = std::make_unique<server::HttpServer>(
        limits,
        [&](server::HttpRequest&& q, server::HttpServer::Respond r) {
            service.Handle(std::move(q), std::move(r));
        },
        server::WebService::Refusal, config->trustedProxies);
    if (!config->tlsCert.empty()) {
        if (auto tls = http->UseTls(config->tlsCert, config->tlsKey); !tls) {
            std::fprintf(stderr, "zarn-server: %s\n", tls.error().c_str());
            return 1;
        }
    }
    auto port = http->Listen(config->listen, config->port);
    if (!port) {
        std::fprintf(stderr, "zarn-server: %s\n", port.error().c_str());
        return 1;
    }
    // Waits for Listen() because the address needs the port actually bound, and must be set before
    // Run() starts serving. Without a public URL, port 8080 and base "/Develop" make it end in
    // ":8080/Develop".
    accountOptions.publicAddress = !config->publicUrl.empty()
                                       ? config->publicUrl
                                       : (config->tlsCert.empty() ? "http://" : "https://") + config->listen +
                                             ":" + std::to_string(*port) + config->base;
    if (mailer.Spooling())
        platform::Log::Info("zarn-server: no mail relay (--smtp-url): mails go to " + mailOptions.spoolDir);
    std::printf("listening on %s:%d\n", config->listen.c_str(), *port);
    // Output to a pipe or file is buffered in blocks, so a program waiting for this line would
    // otherwise not see it while the server runs.
    std::fflush(stdout);

    std::thread stopper([&] {
        int signal = 0;
        // sigwait takes the blocked signal in an ordinary thread, so Stop() is free of the limits
        // that apply inside a signal handler.
        sigwait(&stopSignals, &signal);
        http->Stop();
    });
    http->Run(config->threads);
    // If the stopper has already taken a signal, this one stays pending, as it is blocked, and
    // does no harm to the shutdown.
    kill(getpid(), SIGTERM); // wakes the stopper when serving ended by itself
    stopper.join();
    // The pools finish what they hold and post their replies to the stopped front; then the front
    // goes, and with it the connections.
    service.Stop();
    http.reset();
    // The mailer stops after the pools, since account work still draining there may use it.
    mailer.Stop();
    curl_global_cleanup();
    platform::Log::Info("zarn-server: stopped");
    return 0;
}
