// ServerConfig: zarn-server's settings from its command line and an optional config file.
#pragma once

#include "platform/core/Result.h"

#include <string>

namespace server {

struct ServerConfig {
    int port = -1;                    ///< 0 picks a free port
    std::string db;                   ///< SQLite file, created when missing
    std::string keyFile;              ///< file holding the client key ("" = take ZARN_CLIENT_KEY)
    std::string listen = "127.0.0.1"; ///< address to bind
    std::string base;                 ///< folder of the pages: "" or "/Develop" (no trailing '/')
    std::string tlsCert;              ///< both set = serve HTTPS
    std::string tlsKey;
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
