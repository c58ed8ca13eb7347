// ServerProcess: a real zarn-server started for a test, and the form posts a game client makes.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace servertest {

using Fields = std::vector<std::pair<std::string, std::string>>;

/// A scratch folder removed with its contents at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string Path(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

class ServerProcess {
public:
    ~ServerProcess() { Kill(9); }
    /// Starts build/bin/zarn-server with `args` (ZARN_CLIENT_KEY removed from its environment, then
    /// `env` added) and reads its first line; false when it exits or prints no "listening on" line.
    bool Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});
    /// Sends `signal` and waits for the process; returns its exit status as from waitpid.
    int Kill(int signal);
    int Port() const { return port; }
    pid_t Pid() const { return pid; }
    /// The server's resident memory and its peak so far, in KiB (from /proc).
    long ResidentKiB() const;
    long PeakResidentKiB() const;
    const std::string& FirstLine() const { return firstLine; }

    /// Posts `fields` url-encoded to `path`; the reply's body, or "" on a transport error.
    std::string Post(const std::string& path, const Fields& fields) const;
    /// Posts a raw body with its content type.
    std::string PostRaw(const std::string& path, const std::string& body, const std::string& type) const;

private:
    pid_t pid = -1;
    int port = 0;
    std::string firstLine;
};

/// Runs zarn-server to its end with `args`; its exit status and what it wrote (stdout, then stderr).
struct RunResult {
    int exitCode = -1;
    std::string output;
};
RunResult RunToEnd(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});

/// Writes a maps.json of nine maps whose every section has `platinum` as its platinum time (gold,
/// silver and bronze above it), so that the service refuses scores under platinum / 2.
void WriteMaps(const std::string& path, int platinum);

/// One HTTP exchange over a fresh socket bound to `source` (any 127.x.y.z is this machine): sends
/// `request` as it is and reads until the server closes or `seconds` pass. The raw reply; "" when the
/// connection failed.
std::string Exchange(int port, const std::string& request, const std::string& source = "127.0.0.1",
                     double seconds = 5);
/// A url-encoded form post of `fields` to `path` as raw request text.
std::string FormRequest(const std::string& path, const Fields& fields, bool close = true);
/// The status code of a raw reply, 0 when there is none.
int StatusOf(const std::string& reply);

/// The text between the reply markers, or "<no markers>".
std::string Between(const std::string& body);

} // namespace servertest
