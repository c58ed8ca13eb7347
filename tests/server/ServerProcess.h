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

/// The text between the reply markers, or "<no markers>".
std::string Between(const std::string& body);

} // namespace servertest
