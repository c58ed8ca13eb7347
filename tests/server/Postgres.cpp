// Postgres: a real PostgreSQL server of Debian's package for a test.
#include "tests/server/Postgres.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <glob.h>
#include <grp.h>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace servertest {
namespace {

// The newest installed server's programs, e.g. /usr/lib/postgresql/15/bin; "" when none is installed.
std::string ProgramFolder() {
    glob_t found{};
    std::string folder;
    if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        folder = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path().string();
    // The folder was copied into a string above, because the matched paths are freed here. The
    // zeroed glob_t lets this run when nothing matched too.
    globfree(&found);
    return folder;
}

// Starts `args` as `uid`/`gid` (unchanged when not root) with output into `log`.
pid_t Launch(const std::vector<std::string>& args, uid_t uid, gid_t gid, const std::string& log) {
    // Built before the fork, so that the child need not allocate memory for it. The pointers refer
    // to the strings in args, and execv wants the list to end with a null.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child != 0) return child;
    // The descriptor itself closes on exec, but its dup2 copies do not, so the program keeps
    // writing to the log. It is opened before the change of user, while the rights of the caller
    // still hold.
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    // The user goes last: once root is given up, the groups could no longer be changed.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and static destructors
    // inherited from the test process, which would otherwise run in the child as well.
    _exit(127);
}

} // namespace

PostgresInstance::~PostgresInstance() {
    if (pid > 0) {
        kill(pid, SIGINT); // fast shutdown
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

bool PostgresInstance::Start(const std::string& folder, std::string& why) {
    const std::string bin = ProgramFolder();
    if (bin.empty()) {
        why = "PostgreSQL is not installed (Debian's postgresql package)";
        return false;
    }
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0) {
        passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            why = "running as root and there is no user nobody to run PostgreSQL as";
            return false;
        }
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    const std::string data = folder + "/data", log = folder + "/postgres.log";
    socketDir = folder + "/socket";
    std::filesystem::create_directories(socketDir);
    // initdb creates the data folder inside the first and the server its socket inside the second,
    // so both must belong to the user they run as.
    for (const std::string& path : {folder, socketDir})
        if (chown(path.c_str(), uid, gid) != 0) {
            why = "cannot hand " + path + " to the PostgreSQL user";
            return false;
        }
    int status = 0;
    pid_t init = Launch(
        {bin + "/initdb", "-D", data, "-U", "zarn", "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"},
        uid, gid, log);
    // The test for a failed fork comes first, since waitpid(-1) would wait for any child. Exit
    // codes 126 and 127 from Launch end up here too.
    if (init < 0 || waitpid(init, &status, 0) != init || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "initdb failed (see " + log + ")";
        return false;
    }
    // An empty listen_addresses turns TCP off, so the server is reached only through its socket
    // folder and needs no free port. durable is read here and has to be set before Start.
    pid = Launch({bin + "/postgres", "-D", data, "-k", socketDir, "-c", "listen_addresses=", "-c",
                  "max_connections=100", "-c", durable ? "fsync=on" : "fsync=off"},
                 uid, gid, log);
    // Up to 300 tries with 50 ms between them, about 15 seconds plus the pings. A server that has
    // already exited ends the wait early.
    for (int i = 0; i < 300; ++i) {
        if (PQping(Address().c_str()) == PQPING_OK) return true;
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = "the PostgreSQL server did not start (see " + log + ")";
    return false;
}

std::string PostgresInstance::Address(const std::string& name) const {
    // The URI names no host before the path, so libpq takes it from the query part, where a value
    // starting with a slash means a socket folder.
    return "postgresql:///" + name + "?host=" + socketDir + "&user=zarn";
}

std::string PostgresInstance::CreateDatabase() {
    const std::string name = "zarn_" + std::to_string(++databases);
    // A new database can only be made over a connection to an existing one, here postgres, which
    // initdb creates.
    Query("postgres", "CREATE DATABASE " + name);
    return Address(name);
}

std::string PostgresInstance::Query(const std::string& name, const std::string& sql) const {
    PGconn* c = PQconnectdb(Address(name).c_str());
    std::string out;
    PGresult* r = PQexec(c, sql.c_str());
    // A statement without rows gives PGRES_COMMAND_OK and leaves the result empty. A failed
    // connection also lands here, because PQexec then returns no good result, and the caller gets
    // the message as text. Of rows, only the first column is returned, one line each.
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        out = std::string("<error: ") + PQerrorMessage(c) + ">";
    } else {
        for (int i = 0; i < PQntuples(r); ++i)
            out += std::string(PQgetvalue(r, i, 0)) + "\n";
    }
    PQclear(r);
    PQfinish(c);
    return out;
}

// The first call in the process starts the server, and its durable is the one that counts. Later
// calls get the same instance, or null with the same reason if the start failed, as it is not
// tried again. The instance stays owned here.
PostgresInstance* SharedPostgres(std::string& why, bool durable) {
    struct Shared {
        std::string folder;
        std::unique_ptr<PostgresInstance> instance;
        std::string why;
        ~Shared() {
            // The server has to be stopped before its folder is removed, and members would be
            // destroyed only after this body.
            instance.reset();
            if (!folder.empty()) std::filesystem::remove_all(folder);
        }
    };
    static Shared shared;
    static std::once_flag started;
    std::call_once(started, [durable] {
        char pattern[] = "/tmp/zarn-postgres-XXXXXX";
        shared.folder = mkdtemp(pattern);
        shared.instance = std::make_unique<PostgresInstance>();
        shared.instance->durable = durable;
        if (!shared.instance->Start(shared.folder, shared.why)) shared.instance.reset();
    });
    why = shared.why;
    return shared.instance.get();
}

} // namespace servertest
