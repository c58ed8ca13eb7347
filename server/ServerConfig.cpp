// ServerConfig: zarn-server's settings from its command line and an optional config file.
#include "server/ServerConfig.h"

#include "platform/os/Log.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace server {
namespace {

const char* const names[] = {"port", "db", "key-file", "listen", "base", "tls-cert", "tls-key"};

bool IsKnown(const std::string& name) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

std::string Trim(const std::string& s) {
    auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    auto end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

platform::Status ReadConfigFile(const std::string& path, std::map<std::string, std::string>& values) {
    std::ifstream in(path);
    if (!in) return platform::Error{"cannot read the config file " + path};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        std::string name = Trim(line.substr(0, eq));
        if (eq == std::string::npos || !IsKnown(name))
            return platform::Error{path + ":" + std::to_string(number) +
                                   ": expected one of the settings as name = value"};
        values.emplace(name, Trim(line.substr(eq + 1))); // the command line's value stays
    }
    return {};
}

} // namespace

std::string Usage() {
    return "usage: zarn-server --port N --db FILE [--key-file FILE] [--listen ADDRESS] [--base /FOLDER]\n"
           "                   [--tls-cert FILE --tls-key FILE] [--config FILE]\n"
           "Serves BASE/MantoAccount.php (accounts) and BASE/Zarn.php (score tables) to the game.\n"
           "  --port N          TCP port; 0 picks a free one. The first output line is\n"
           "                    \"listening on ADDRESS:PORT\".\n"
           "  --db FILE         SQLite database, created when missing\n"
           "  --key-file FILE   file holding the client key shared with the game; without it the key\n"
           "                    is read from the environment variable ZARN_CLIENT_KEY\n"
           "  --listen ADDRESS  address to bind (default 127.0.0.1)\n"
           "  --base /FOLDER    folder of the pages (default: none, the pages sit at the root)\n"
           "  --tls-cert FILE, --tls-key FILE   serve HTTPS with this certificate and key (PEM)\n"
           "  --config FILE     settings as \"name = value\" lines (port, db, key-file, listen, base,\n"
           "                    tls-cert, tls-key); the command line wins\n";
}

platform::Result<ServerConfig> ParseCommandLine(int argc, const char* const* argv) {
    ServerConfig config;
    std::map<std::string, std::string> values;
    std::string configFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            config.help = true;
            return config;
        }
        if (arg == "--key" || arg.rfind("--key=", 0) == 0)
            return platform::Error{
                "the client key is never given on the command line: use --key-file or ZARN_CLIENT_KEY"};
        if (arg.rfind("--", 0) != 0) return platform::Error{"unexpected argument " + arg};
        std::string name = arg.substr(2);
        if (name != "config" && !IsKnown(name)) return platform::Error{"unknown option " + arg};
        if (i + 1 >= argc) return platform::Error{"option " + arg + " needs a value"};
        std::string value = argv[++i];
        if (name == "config")
            configFile = value;
        else
            values[name] = value;
    }
    if (!configFile.empty()) {
        if (auto read = ReadConfigFile(configFile, values); !read) return platform::Error{read.error()};
    }
    if (values.count("port")) {
        const std::string& p = values["port"];
        int port = -1;
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), port);
        if (ec != std::errc() || end != p.data() + p.size() || port < 0 || port > 65535)
            return platform::Error{"--port needs a number from 0 to 65535"};
        config.port = port;
    }
    if (config.port < 0) return platform::Error{"--port is required"};
    config.db = values["db"];
    if (config.db.empty()) return platform::Error{"--db is required"};
    config.keyFile = values["key-file"];
    if (values.count("listen")) config.listen = values["listen"];
    config.base = values["base"];
    while (!config.base.empty() && config.base.back() == '/')
        config.base.pop_back();
    if (!config.base.empty() && config.base[0] != '/') config.base.insert(0, "/");
    config.tlsCert = values["tls-cert"];
    config.tlsKey = values["tls-key"];
    if (config.tlsCert.empty() != config.tlsKey.empty())
        return platform::Error{"--tls-cert and --tls-key go together"};
    return config;
}

platform::Result<std::string> LoadClientKey(const ServerConfig& config) {
    std::string key;
    if (!config.keyFile.empty()) {
        std::ifstream in(config.keyFile, std::ios::binary);
        if (!in) return platform::Error{"cannot read the key file " + config.keyFile};
        std::ostringstream text;
        text << in.rdbuf();
        key = text.str();
        while (!key.empty() && (key.back() == '\n' || key.back() == '\r'))
            key.pop_back();
        struct stat info {};
        if (stat(config.keyFile.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
            platform::Log::Warning("zarn-server: the key file " + config.keyFile +
                                   " is readable by other users");
    } else if (const char* env = std::getenv("ZARN_CLIENT_KEY")) {
        key = env;
    } else {
        return platform::Error{"no client key: give --key-file or set ZARN_CLIENT_KEY"};
    }
    if (key.empty()) return platform::Error{"the client key is empty"};
    return key;
}

} // namespace server
