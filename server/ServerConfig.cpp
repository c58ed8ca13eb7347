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

// The command line and the config file are both checked against this one list, so a new setting
// must be added here as well as read in ParseCommandLine. "config" is left out on purpose of the
// lookup: the command line handles it separately, and a config file that names another is refused.
const char* const names[] = {"port",
                             "db",
                             "key-file",
                             "listen",
                             "base",
                             "tls-cert",
                             "tls-key",
                             "maps",
                             "public-url",
                             "trusted-proxy",
                             "smtp-url",
                             "mail-from",
                             "mail-spool",
                             "threads",
                             "hash-threads",
                             "hash-queue",
                             "store-threads",
                             "sign-in-hours",
                             "sign-ups-per-hour",
                             "resets-per-hour",
                             "scores-per-minute",
                             "scores-per-minute-address",
                             "sign-in-free-failures",
                             "connections-per-address"};

// Reads one setting as a number within low and high, both included. A setting that was not given
// is no error and leaves `out` alone, which is how the defaults in ServerConfig survive.
platform::Status Number(const std::map<std::string, std::string>& values, const char* name, double low,
                        double high, double& out) {
    auto found = values.find(name);
    if (found == values.end()) return {};
    const std::string& text = found->second;
    double value = 0;
    // from_chars ignores the locale and skips no leading spaces. It stops at the first character
    // it can't use, so the test below also wants `end` at the end of the text: "5s" reads as 5 but
    // is refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range test is a negated "inside" rather than an "outside" test because from_chars
    // accepts "nan": every comparison with it is false, so it is refused here, while value < low
    // || value > high would let it through.
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= low && value <= high))
        return platform::Error{"--" + std::string(name) + " needs a number from " +
                               std::to_string(static_cast<long long>(low)) + " to " +
                               std::to_string(static_cast<long long>(high))};
    out = value;
    return {};
}

// Takes the number through Number and then insists on a whole one. Because the parse is for a
// double, "1e2" is accepted as 100 while "2.5" is refused.
platform::Status Whole(const std::map<std::string, std::string>& values, const char* name, int low, int high,
                       int& out) {
    // Starting from the current value lets a missing setting pass through unchanged, since a
    // double holds any 32-bit int exactly.
    double value = out;
    if (auto read = Number(values, name, low, high, value); !read) return read;
    // The cast can't overflow: the value is either the int it started from or one Number has held
    // between two int bounds.
    if (value != static_cast<int>(value))
        return platform::Error{"--" + std::string(name) + " needs a whole number"};
    out = static_cast<int>(value);
    return {};
}

// The match is exact and case-sensitive, and the name must come without its dashes.
bool IsKnown(const std::string& name) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// Strips both ends and keeps inner spaces; text of nothing but white space becomes empty. Carriage
// returns count as white space, so config files with Windows line ends read the same.
std::string Trim(const std::string& s) {
    auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    auto end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// Adds the file's settings to those already in `values`, so it must run after the command line has
// been collected. It stops at the first bad line and reports its number, counted from 1 with blank
// and comment lines included.
platform::Status ReadConfigFile(const std::string& path, std::map<std::string, std::string>& values) {
    std::ifstream in(path);
    if (!in) return platform::Error{"cannot read the config file " + path};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trim(line);
        // A # starts a comment only as the first visible character of a line; later in a line it
        // belongs to the value.
        if (line.empty() || line[0] == '#') continue;
        // Only the first equals sign splits the line, so a value may hold more of them: "db =
        // a?b=c" gives the name "db" and the value "a?b=c".
        auto eq = line.find('=');
        // Without an equals sign `eq` is npos and this takes the whole line. The check below must
        // come before eq + 1 is used, as npos + 1 wraps to 0.
        std::string name = Trim(line.substr(0, eq));
        if (eq == std::string::npos || !IsKnown(name))
            return platform::Error{path + ":" + std::to_string(number) +
                                   ": expected one of the settings as name = value"};
        // emplace never replaces an entry, so among repeated lines in the file the first one
        // counts, whereas a repeated command-line option takes its last value.
        values.emplace(name, Trim(line.substr(eq + 1))); // the command line's value stays
    }
    return {};
}

} // namespace

// The defaults and limits quoted here are plain text, not taken from the code that applies them. A
// change such as another mail-from default in ParseCommandLine has to be repeated here by hand.
std::string Usage() {
    return "usage: zarn-server --port N --db FILE|postgresql://... [--key-file FILE] [--listen ADDRESS]\n"
           "                   [--base /FOLDER] [--tls-cert FILE --tls-key FILE] [--config FILE] [more "
           "below]\n"
           "Serves BASE/MantoAccount.php (accounts) and BASE/Zarn.php (score tables) to the game.\n"
           "  --port N          TCP port; 0 picks a free one. The first output line is\n"
           "                    \"listening on ADDRESS:PORT\".\n"
           "  --db WHERE        a SQLite file, created when missing (one machine), or a PostgreSQL\n"
           "                    address postgresql://USER@HOST/DATABASE (any number of zarn-server\n"
           "                    processes on any machines; its password from PGPASSWORD or ~/.pgpass)\n"
           "  --key-file FILE   file holding the client key shared with the game; without it the key\n"
           "                    is read from the environment variable ZARN_CLIENT_KEY\n"
           "  --listen ADDRESS  address to bind (default 127.0.0.1)\n"
           "  --base /FOLDER    folder of the pages (default: none, the pages sit at the root)\n"
           "  --tls-cert FILE, --tls-key FILE   serve HTTPS with this certificate and key (PEM)\n"
           "  --config FILE     settings as \"name = value\" lines, any of the options here without\n"
           "                    their dashes; the command line wins\n"
           "  --help            this text\n"
           "Facing the internet:\n"
           "  --trusted-proxy A[,B]  peers (a TLS-terminating proxy on this machine or the next) whose\n"
           "                    X-Forwarded-For header names the client: limits then count the client,\n"
           "                    not the proxy. Let the proxy set the header, never pass one through.\n"
           "  --public-url URL  where players' browsers reach BASE (for password-reset links), e.g.\n"
           "                    https://zarn.example.com/Develop (default http://LISTEN:PORT/BASE)\n"
           "  --smtp-url URL    mail relay for reset links: smtp://HOST:587 (STARTTLS required) or\n"
           "                    smtps://HOST:465; login from ZARN_SMTP_USER and ZARN_SMTP_PASSWORD.\n"
           "                    Without it mails are written to --mail-spool\n"
           "  --mail-from ADDR  sender of the mails (default zarn@localhost)\n"
           "  --mail-spool DIR  folder for mails when no relay is set (default: mail/ beside the SQLite\n"
           "                    file, else ./zarn-mail)\n"
           "  --maps FILE       the catalogue's maps.json: no score under half a section's platinum time\n"
           "  --threads N (2), --hash-threads N (1), --hash-queue N (16), --store-threads N (4)\n"
           "                    event threads; password hashing threads and how many account requests\n"
           "                    may wait for them (more get 503); score request threads\n"
           "  --connections-per-address N (32)  open connections from one client address\n"
           "  --sign-in-hours N (24)  a sign-in lets its player post scores from the same address this long\n"
           "  --sign-in-free-failures N (5)  wrong passwords for one e-mail before the back-off starts\n"
           "  --sign-ups-per-hour N (20), --resets-per-hour N (3), --scores-per-minute N (30, a player),\n"
           "  --scores-per-minute-address N (300)  limits per client address or e-mail or player\n"
           "Requests are read within bounds before the key is checked: headers up to 8 KB and 32 fields,\n"
           "a body of up to 8 KB with a Content-Length (no chunks, no compression), 5 s per request, idle\n"
           "connections closed after 5 s, 100 requests per connection. Passing failures (store busy,\n"
           "overload, limits) are 503 with Retry-After; every reply with the markers is 200.\n"
           "On the internet: run it on 127.0.0.1 behind a TLS-terminating proxy with --trusted-proxy\n"
           "127.0.0.1 and --db postgresql://... when more than one machine serves.\n";
}

// Works in two passes: it first gathers every option as text, with the config file filling the
// gaps, then converts and checks them. The first problem found is returned, so a config comes back
// only when all checks passed or help was asked for.
platform::Result<ServerConfig> ParseCommandLine(int argc, const char* const* argv) {
    ServerConfig config;
    std::map<std::string, std::string> values;
    std::string configFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help returns at once, before the required options are checked, so the caller must look
        // at `help` before using anything else. An unknown option standing earlier still wins with
        // its error.
        if (arg == "--help" || arg == "-h") {
            config.help = true;
            return config;
        }
        // Caught ahead of the general check because that one repeats the argument in its message,
        // which for the "--key=" form would print the key itself. Command lines also tend to show
        // in process listings.
        if (arg == "--key" || arg.rfind("--key=", 0) == 0)
            return platform::Error{
                "the client key is never given on the command line: use --key-file or ZARN_CLIENT_KEY"};
        if (arg.rfind("--", 0) != 0) return platform::Error{"unexpected argument " + arg};
        std::string name = arg.substr(2);
        // A value has to be its own argument: "--port=80" yields the name "port=80" and is refused
        // as unknown.
        if (name != "config" && !IsKnown(name)) return platform::Error{"unknown option " + arg};
        if (i + 1 >= argc) return platform::Error{"option " + arg + " needs a value"};
        // The next argument is taken whatever it looks like, so "--db --help" sets db to "--help"
        // and shows no help.
        std::string value = argv[++i];
        if (name == "config")
            configFile = value;
        else
            values[name] = value;
    }
    // Reading the file only now makes the place of --config on the command line irrelevant:
    // options before and after it both win over the file.
    if (!configFile.empty()) {
        if (auto read = ReadConfigFile(configFile, values); !read) return platform::Error{read.error()};
    }
    if (values.count("port")) {
        const std::string& p = values["port"];
        // The port is parsed as an int rather than through Whole, so exponent forms are refused:
        // "8e3" stops after the 8 and fails the end test.
        int port = -1;
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), port);
        if (ec != std::errc() || end != p.data() + p.size() || port < 0 || port > 65535)
            return platform::Error{"--port needs a number from 0 to 65535"};
        config.port = port;
    }
    // A port that was parsed is at least 0, so this catches only a negative default left in place.
    // 0 passes, as it asks for a free port.
    if (config.port < 0) return platform::Error{"--port is required"};
    // Indexing the map adds an empty string for a missing name, so from here on absent and empty
    // settings look alike. It also makes a later count() of that name return 1, so any count()
    // test has to come before the name is first indexed.
    config.db = values["db"];
    if (config.db.empty()) return platform::Error{"--db is required"};
    config.keyFile = values["key-file"];
    // Tested with count() so that the default address isn't overwritten by an empty string when
    // the option is absent.
    if (values.count("listen")) config.listen = values["listen"];
    config.base = values["base"];
    // Trailing slashes go first and the leading one is added after: "Develop/" becomes "/Develop",
    // and "/" becomes empty, meaning the root, instead of gaining a slash again.
    while (!config.base.empty() && config.base.back() == '/')
        config.base.pop_back();
    if (!config.base.empty() && config.base[0] != '/') config.base.insert(0, "/");
    config.tlsCert = values["tls-cert"];
    config.tlsKey = values["tls-key"];
    config.maps = values["maps"];
    config.publicUrl = values["public-url"];
    while (!config.publicUrl.empty() && config.publicUrl.back() == '/')
        config.publicUrl.pop_back();
    // Each turn cuts off the text before the first comma and keeps the rest, until nothing is
    // left. Blank entries are dropped, so "A, ,B," gives A and B.
    for (std::string list = values["trusted-proxy"]; !list.empty();) {
        auto comma = list.find(',');
        std::string one = Trim(list.substr(0, comma));
        if (!one.empty()) config.trustedProxies.push_back(one);
        list = comma == std::string::npos ? std::string() : list.substr(comma + 1);
    }
    config.smtpUrl = values["smtp-url"];
    // rfind with position 0 can match only at the start, which makes it a prefix test. An empty
    // address is allowed, since mail then goes to the spool folder.
    if (!config.smtpUrl.empty() && config.smtpUrl.rfind("smtp://", 0) != 0 &&
        config.smtpUrl.rfind("smtps://", 0) != 0)
        return platform::Error{"--smtp-url needs an smtp:// or smtps:// address"};
    config.mailFrom = values.count("mail-from") ? values["mail-from"] : "zarn@localhost";
    config.mailSpool = values["mail-spool"];
    // Each row ties a name and its bounds to the field it fills. The pointers lead into the local
    // `config`, so the rows are good only within this call.
    struct WholeOption {
        const char* name;
        int low, high;
        int* out;
    };
    const WholeOption wholes[] = {
        {"threads", 1, 64, &config.threads},
        {"hash-threads", 1, 64, &config.hashThreads},
        {"hash-queue", 1, 100000, &config.hashQueue},
        {"store-threads", 1, 256, &config.storeThreads},
        {"sign-in-hours", 1, 24 * 365, &config.signInHours},
        {"sign-in-free-failures", 1, 1000000, &config.signInFreeFailures},
        {"connections-per-address", 1, 1000000, &config.connectionsPerAddress},
    };
    for (const WholeOption& w : wholes)
        if (auto read = Whole(values, w.name, w.low, w.high, *w.out); !read)
            return platform::Error{read.error()};
    // Rates are doubles and skip the whole-number test: 2.5 an hour is accepted, while 0.5 falls
    // under the shared lower bound of 1.
    struct RateOption {
        const char* name;
        double* out;
    };
    const RateOption rates[] = {{"sign-ups-per-hour", &config.signUpsPerHour},
                                {"resets-per-hour", &config.resetsPerHour},
                                {"scores-per-minute", &config.scoresPerMinute},
                                {"scores-per-minute-address", &config.scoresPerMinuteAddress}};
    for (const RateOption& r : rates)
        if (auto read = Number(values, r.name, 1, 1e9, *r.out); !read) return platform::Error{read.error()};
    // The two emptiness tests differ exactly when one file is named without the other. Both empty
    // passes and means no TLS.
    if (config.tlsCert.empty() != config.tlsKey.empty())
        return platform::Error{"--tls-cert and --tls-key go together"};
    return config;
}

// A named key file takes precedence over the environment variable. If that file can't be read the
// call fails rather than falling back, so a mistyped path never leads to a different key being
// used unnoticed.
platform::Result<std::string> LoadClientKey(const ServerConfig& config) {
    std::string key;
    if (!config.keyFile.empty()) {
        std::ifstream in(config.keyFile, std::ios::binary);
        if (!in) return platform::Error{"cannot read the key file " + config.keyFile};
        std::ostringstream text;
        text << in.rdbuf();
        key = text.str();
        // Editors often end a file with a line break, which would otherwise become part of the
        // key. Spaces are kept, and a key from the environment is not trimmed at all.
        while (!key.empty() && (key.back() == '\n' || key.back() == '\r'))
            key.pop_back();
        struct stat info {};
        // Octal 077 covers the permission bits of group and others: mode 0640 leaves 040 and
        // warns, 0600 leaves 0. It is only a warning, the key is still used, and a failed stat
        // skips the check.
        if (stat(config.keyFile.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
            platform::Log::Warning("zarn-server: the key file " + config.keyFile +
                                   " is readable by other users");
    } else if (const char* env = std::getenv("ZARN_CLIENT_KEY")) {
        key = env;
    } else {
        return platform::Error{"no client key: give --key-file or set ZARN_CLIENT_KEY"};
    }
    // Covers both sources: a file holding nothing but line breaks and a variable that is set but
    // empty.
    if (key.empty()) return platform::Error{"the client key is empty"};
    return key;
}

} // namespace server
