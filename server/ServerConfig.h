// ServerConfig: zarn-server's settings from its command line and an optional config file.
#pragma once

#include "platform/core/Result.h"

#include <string>
#include <vector>

namespace server {

struct ServerConfig {
    int port = -1;                    ///< 0 picks a free port
    std::string db;                   ///< SQLite file (created when missing) or postgresql://...
    std::string keyFile;              ///< file holding the client key ("" = take ZARN_CLIENT_KEY)
    std::string listen = "127.0.0.1"; ///< address to bind
    std::string base;                 ///< folder of the pages: "" or "/Develop" (no trailing '/')
    std::string tlsCert;              ///< both set = serve HTTPS
    std::string tlsKey;
    std::string maps;                        ///< the catalogue's maps.json (medal times)
    std::string publicUrl;                   ///< where players' browsers reach the pages (reset links)
    std::vector<std::string> trustedProxies; ///< peers whose X-Forwarded-For names the client
    std::string smtpUrl;                     ///< the mail relay; "" = write mails to mailSpool
    std::string mailFrom;
    std::string mailSpool;
    int threads = 2;     ///< event threads of the HTTP front
    int hashThreads = 1; ///< password hashing threads (64 MiB each)
    int hashQueue = 16;
    int storeThreads = 4;
    int signInHours = 24; ///< how long a sign-in lets its player post scores
    double signUpsPerHour = 20;
    double resetsPerHour = 3;
    double scoresPerMinute = 30;
    double scoresPerMinuteAddress = 300;
    int signInFreeFailures = 5;
    int connectionsPerAddress = 32;
    bool help = false;
};

/// Reads `--name value` pairs; `--config FILE` adds "name = value" lines for every name the command
/// line leaves out. The key itself is never taken from the command line (ps would show it).
platform::Result<ServerConfig> ParseCommandLine(int argc, const char* const* argv);
/// The client key: the key file's text without its trailing line break, else $ZARN_CLIENT_KEY.
platform::Result<std::string> LoadClientKey(const ServerConfig& config);
/// What `--help` prints.
std::string Usage();

} // namespace server
