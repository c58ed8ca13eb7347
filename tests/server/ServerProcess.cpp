// ServerProcess: a real zarn-server started for a test, and the form posts a game client makes.
#include "tests/server/ServerProcess.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the server binary as a child process and talks to it over loopback, by httplib or by raw
// sockets. Start and RunToEnd share Spawn: the first reads one line to learn the port and leaves
// the child running, the second drains both pipes and waits for the exit. Post, PostRaw and
// Exchange need that port, so they come after a successful Start. Kill reaps the child and makes
// the object ready for another Start. Replies are then cut down by StatusOf or Between.
extern char** environ;

namespace servertest {
namespace {

const std::string binary = std::string(ZARN_BIN_DIR) + "/zarn-server";

// Spawns the server with stdout and stderr into pipes; returns the pid and the two read ends.
pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env, int& out,
            int& err) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order added, so both dup2 calls must come before the
    // closes. Afterwards descriptors 1 and 2 are the child's only write ends.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    // Both stores are filled completely before pointers into them are taken: a later push_back
    // could move the strings and leave argv or envp dangling.
    std::vector<std::string> argStore{binary};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    // The 16 characters compared include the '=', so only that exact variable is dropped. A key in
    // the developer's shell thus cannot reach a test that expects none, while `env` can still
    // supply one.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZARN_CLIENT_KEY=", 16) != 0) envStore.emplace_back(*e);
    for (const auto& [k, v] : env)
        envStore.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copies of the write ends, or reads would never see the end of
    // the stream after the child exits.
    close(outPipe[1]);
    close(errPipe[1]);
    out = outPipe[0];
    err = errPipe[0];
    return pid;
}

// Reads one line (up to 10 s); "" when the stream ends or nothing comes.
std::string ReadLine(int fd) {
    std::string line;
    char c;
    // Reading a byte at a time takes nothing beyond the line feed. The ten seconds start anew for
    // each byte, and a stream that ends early yields what has come so far.
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0 || read(fd, &c, 1) != 1) return line;
        if (c == '\n') return line;
        line.push_back(c);
    }
}

httplib::Params ToParams(const Fields& fields) {
    httplib::Params params;
    // httplib's Params is a multimap, so a name given twice stays twice; the test of a repeated
    // field depends on it.
    for (const auto& [k, v] : fields)
        params.emplace(k, v);
    return params;
}

} // namespace

TempDir::TempDir() {
    // mkdtemp writes the unique suffix into this array, so it must be a writable local and not a
    // string literal.
    char pattern[] = "/tmp/zarn-server-test-XXXXXX";
    path = mkdtemp(pattern);
}

TempDir::~TempDir() {
    std::filesystem::remove_all(path);
}

bool ServerProcess::Start(const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& env) {
    // A client that writes to a connection the server has closed gets EPIPE, not a fatal signal.
    signal(SIGPIPE, SIG_IGN);
    int out = -1, err = -1;
    // This overwrites `pid`, so a process started earlier has to be stopped with Kill first.
    pid = Spawn(args, env, out, err);
    if (pid < 0) return false;
    firstLine = ReadLine(out);
    close(out);
    close(err); // the server's log lines go nowhere; a write to the closed pipe is ignored by it
    const std::string prefix = "listening on 127.0.0.1:";
    if (firstLine.rfind(prefix, 0) != 0) {
        Kill(9);
        return false;
    }
    port = std::atoi(firstLine.c_str() + prefix.size());
    return port > 0;
}

int ServerProcess::Kill(int signal) {
    // This guard matters: kill(-1, signal) would signal every process the user may signal. Since
    // `pid` returns to -1 after the wait, a second Kill or the destructor does nothing.
    if (pid < 0) return -1;
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return status;
}

std::string ServerProcess::Post(const std::string& path, const Fields& fields) const {
    httplib::Client client("127.0.0.1", port);
    auto result = client.Post(path.c_str(), ToParams(fields));
    // The result is false only when no reply came; an HTTP error status still returns its body.
    return result ? result->body : std::string();
}

std::string ServerProcess::PostRaw(const std::string& path, const std::string& body,
                                   const std::string& type) const {
    httplib::Client client("127.0.0.1", port);
    auto result = client.Post(path.c_str(), body, type.c_str());
    return result ? result->body : std::string();
}

RunResult RunToEnd(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    RunResult run;
    int out = -1, err = -1;
    pid_t pid = Spawn(args, env, out, err);
    if (pid < 0) return run;
    char buffer[4096];
    ssize_t n;
    for (int fd : {out, err}) {
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            run.output.append(buffer, static_cast<std::size_t>(n));
        close(fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A process ended by a signal has no exit code and is reported as -1, as is one that could not
    // be spawned.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

long ReadStatusKiB(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // A line such as "VmRSS:    5120 kB" gives 5120: atol skips the blanks and stops before the
    // unit. Without such a line, or without the process, the result is -1.
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

long ServerProcess::ResidentKiB() const {
    return ReadStatusKiB(pid, "VmRSS:");
}

long ServerProcess::PeakResidentKiB() const {
    return ReadStatusKiB(pid, "VmHWM:");
}

void WriteMaps(const std::string& path, int platinum) {
    // Integer arithmetic: 2000 gives 2400, 2180, 2080, 2000, slowest first. `platinum` must stay
    // below about 19.7 million, or the product with 109 overflows int.
    std::string section = "{\"times\": [" + std::to_string(platinum * 6 / 5) + ", " +
                          std::to_string(platinum * 109 / 100) + ", " + std::to_string(platinum * 104 / 100) +
                          ", " + std::to_string(platinum) + "]}";
    std::string direction = "{\"car\": \"Kite\", \"sectionA\": " + section + ", \"sectionB\": " + section +
                            ", \"sectionC\": " + section + ", \"fullRoute\": " + section + "}";
    std::string maps = "{\"provisional\": false, \"maps\": [";
    // Nine maps with two directions of four sections each make 72 sections, matching the ids 1 to
    // 72 that the tests use.
    for (int m = 0; m < 9; ++m)
        maps += std::string(m ? ", " : "") + "{\"name\": \"M" + std::to_string(m) +
                "\", \"downhill\": " + direction + ", \"uphill\": " + direction + "}";
    std::ofstream(path) << maps << "]}\n";
}

std::string Exchange(int port, const std::string& request, const std::string& source, double seconds) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    std::string reply;
    // Binding before connecting fixes the address the server sees as its peer; the port left at 0
    // lets the kernel choose one.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        std::size_t sent = 0;
        while (sent < request.size()) {
            // send may take only part of the request, hence the loop. When it fails, the code
            // still goes on to read, so a reply sent before the server stopped listening is kept.
            ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        char buffer[4096];
        for (;;) {
            // The time left is worked out anew on each turn against one fixed end, so a server
            // that trickles bytes cannot stretch the exchange. At the deadline the part received
            // is returned.
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return reply;
}

std::string FormRequest(const std::string& path, const Fields& fields, bool close) {
    std::string body;
    // The length is taken after encoding, so it counts the bytes really sent: fields a=1 and b=2
    // become "a=1&b=2", length 7. With `close` set, the server ends the connection and Exchange
    // need not wait out its time.
    for (const auto& [k, v] : fields)
        body += (body.empty() ? "" : "&") + httplib::detail::encode_query_param(k) + "=" +
                httplib::detail::encode_query_param(v);
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           (close ? "Connection: close\r\n" : "") + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

int StatusOf(const std::string& reply) {
    if (reply.rfind("HTTP/1.1 ", 0) != 0) return 0;
    // Nine is the length of "HTTP/1.1 ", and atoi stops at the blank after the code: "HTTP/1.1 404
    // Not Found" gives 404.
    return std::atoi(reply.c_str() + 9);
}

std::string Between(const std::string& body) {
    auto start = body.find("<!--START-->");
    auto end = body.find("<!--END-->");
    if (start == std::string::npos || end == std::string::npos || end < start) return "<no markers>";
    // Twelve is the length of the start marker. Markers with nothing between them give "", which
    // stays distinct from "<no markers>".
    start += 12;
    return body.substr(start, end - start);
}

} // namespace servertest
